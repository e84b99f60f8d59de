#include "app/launch.h"

#include <chrono>
#include <optional>
#include <thread>

#include "app/game_wiring.h"
#include "platform/app/app.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/input/sdl_input.h"
#include "platform/store/store.h"

namespace bf::app {
namespace fs = std::filesystem;

GameRun::GameRun(const GameOptions& options, std::unique_ptr<Engine> engine)
    : options_(options), engine_(std::move(engine)) {}

GameRun::~GameRun() {
  window_.reset();
  // The scene goes before the store, so components that save on their way out still can.
  engine_.reset();
  PlayerPrefs::Close();
}

std::unique_ptr<GameRun> GameRun::Start(const GameOptions& options, std::string& error) {
  std::optional<AssetFiles> files;
  try {
    files.emplace(options.assets);
  } catch (const AssetError& e) {
    error = e.what();
    return nullptr;
  }
  if (!files->Exists("project.json")) {
    error = "no assets folder at \"" + options.assets.string() + "\" (it has no project.json)";
    return nullptr;
  }

  EngineOptions engineOptions;
  engineOptions.headless = options.headless;
  engineOptions.seed = options.seed;
  auto engine = std::make_unique<Engine>(engineOptions);
  Screen::SetSize(options.width, options.height);
  Screen::SetDpi(options.dpi > 0 ? options.dpi : 160.0f);
  std::unique_ptr<GameRun> run(new GameRun(options, std::move(engine)));

  try {
    run->engine().AddSystem(std::make_unique<AssetDatabase>(std::move(*files)));
  } catch (const AssetError& e) {
    error = e.what();
    return nullptr;
  }

  const fs::path dataDir = options.dataDir.empty() ? PlayerPrefs::DefaultFolder() : options.dataDir;
  if (dataDir.empty()) {
    error = "the platform has no user-data folder; give one with --data-dir";
    return nullptr;
  }
  try {
    PlayerPrefs::Open(dataDir);
  } catch (const StoreError& e) {
    error = e.what();
    return nullptr;
  }

  if (!options.headless) {
    AppOptions windowOptions;
    if (options.sizeGiven) {
      windowOptions.width = options.width;
      windowOptions.height = options.height;
    }
    windowOptions.dpi = options.dpi;
    run->window_ = std::make_unique<App>(run->engine(), windowOptions);
    std::string why;
    if (!run->window_->Open(&why)) {
      error = why;
      return nullptr;
    }
    run->window_->SetEventHandler([](const SDL_Event& event) { HandleSdlEvent(event); });
  }
  WireGame(run->engine());

  // Checked here and not where the project is read: tools and tests load scenes by name from
  // projects without a build list, but a game whose build is empty has no start and nowhere to
  // go back to, even when --scene names where to begin.
  if (AssetDatabase::Get().project().scenes.empty()) {
    error = "project.json: /scenes: the build lists no scene, so the game has nothing to start";
    return nullptr;
  }
  const std::string first = options.scene.empty() ? SceneManager::SceneNameAt(0) : options.scene;
  try {
    SceneManager::LoadSceneNow(first);
  } catch (const AssetError& e) {
    error = "cannot load the scene \"" + first + "\": " + e.what();
    return nullptr;
  }
  return run;
}

void GameRun::StepFrame() {
  if (!window_) {
    engine_->Step(kFrameSeconds);
    return;
  }
  // Where the display does not pace the frames (no vertical sync, a virtual display), frames
  // are kept from running faster than this, so a menu does not burn a whole core.
  constexpr std::chrono::microseconds kShortestFrame{1'000'000 / 120};
  const auto start = std::chrono::steady_clock::now();
  window_->RunFrame();
  const auto spent = std::chrono::steady_clock::now() - start;
  if (spent < kShortestFrame) std::this_thread::sleep_for(kShortestFrame - spent);
}

}  // namespace bf::app
