/*
 * Keeps one headless game alive across inputs and brings it to the scene an input asks for. In()
 * restarts it when it has quit or its session is ending, and otherwise loads the scene only if
 * another one is active.
 */
#include "live_game.h"

#include <cstdio>
#include <cstdlib>

#include "platform/assets/scene_manager.h"
#include "scratch.h"

namespace bf::fuzz {

namespace {
LiveGame* liveGame = nullptr;
}

void EndLiveGame() {
  // Deleting null does nothing, so this may be called when no game was started; a later In()
  // starts a new one.
  delete liveGame;
  liveGame = nullptr;
}

LiveGame& LiveGame::In(const std::string& scene) {
  if (!liveGame) liveGame = new LiveGame;
  LiveGame& game = *liveGame;
  if (!game.run_ || game.run_->engine().quitRequested() || game.session_->ending()) {
    game.Restart(scene);
  } else if (SceneManager::GetActiveScene().name() != scene) {
    SceneManager::LoadSceneNow(scene);
  }
  return game;
}

void LiveGame::Restart(const std::string& scene) {
  // The session was built on the run, so it goes first, and both go before FreshFolder empties
  // their data folder.
  session_.reset();
  run_.reset();
  QuietLog();
  app::GameOptions options;
  options.assets = BF_SOURCE_ASSETS_DIR;
  options.dataDir = FreshFolder("live-data");
  options.headless = true;
  options.scene = scene;
  std::string error;
  run_ = app::GameRun::Start(options, error);
  if (!run_) {
    std::fprintf(stderr, "the game does not start on %s: %s\n", scene.c_str(), error.c_str());
    std::abort();
  }
  session_ = std::make_unique<driver::Session>(*run_);
}

void LiveGame::Step(int frames) {
  for (int i = 0; i < frames && !run_->engine().quitRequested(); ++i) run_->StepFrame();
}

}  // namespace bf::fuzz
