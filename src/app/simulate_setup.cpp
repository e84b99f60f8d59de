/*
 * Runs a sandbox setup through the real engine in fixed steps and times it with a steady clock.
 * RunSetup goes in a strict order: engine and in-memory settings, assets, rules, setup file,
 * scene, armies, event handlers, battle; each step needs the ones before it, and the first failure
 * fills the error and returns false. The battle's events write the winner and the kills while the
 * loop collects frame times, which Summarise then reduces to three figures. ToJson adds these
 * costs to the plain battle result.
 */
#include "app/simulate_setup.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>

#include "army/character_manager.h"
#include "army/enemy_manager.h"
#include "army/sandbox/sandbox_army.h"
#include "army/sandbox/sandbox_rules.h"
#include "army/sandbox/sandbox_setup.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"
#include "screens/sandbox/sandbox_entry.h"

namespace simulate {
namespace {

// Game time moves by this fixed step however long a frame takes to compute, so a 300-second limit
// is about 18000 steps on a fast or a slow machine.
constexpr float kSetupFrame = 1.0f / 60.0f;
constexpr size_t kErrorLinesShown = 20;

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Nothing of a setup run is saved.
struct InMemoryStore {
  InMemoryStore() { bf::PlayerPrefs::OpenInMemory(); }
  ~InMemoryStore() { bf::PlayerPrefs::Close(); }
  InMemoryStore(const InMemoryStore&) = delete;
  InMemoryStore& operator=(const InMemoryStore&) = delete;
};

// Keeps the first 20 errors, one per line, and counts the rest: 23 errors give 20 lines and "(3
// more errors)".
std::string JoinErrors(const std::vector<std::string>& errors) {
  std::string out;
  for (size_t i = 0; i < errors.size() && i < kErrorLinesShown; ++i) out += (i ? "\n" : "") + errors[i];
  if (errors.size() > kErrorLinesShown)
    out += "\n(" + std::to_string(errors.size() - kErrorLinesShown) + " more errors)";
  return out;
}

}  // namespace

// Takes its own copy of the list because it sorts it; an empty list gives zeros, which also avoids
// a division by zero.
FrameCosts Summarise(std::vector<double> frameMs) {
  FrameCosts costs;
  if (frameMs.empty()) return costs;
  std::sort(frameMs.begin(), frameMs.end());
  costs.mean = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
  // The rank counts from 1: 250 frames give ceil(247.5) = 248, so index 247 of the sorted times.
  // The clamp keeps the index inside the list.
  const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(frameMs.size())));
  costs.p99 = frameMs[std::clamp<size_t>(rank, 1, frameMs.size()) - 1];
  costs.max = frameMs.back();
  return costs;
}

std::string SetupResult::ToJson() const {
  // Parsing the battle's own JSON keeps its fields at the top level, and the ordered type keeps
  // them ahead of the cost fields.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(battle.ToJson());
  j["units"] = units;
  j["spawnMs"] = spawnMs;
  j["firstFrameMs"] = firstFrameMs;
  j["frameMs"] = {{"mean", frameMs.mean}, {"p99", frameMs.p99}, {"max", frameMs.max}};
  return j.dump();
}

bool RunSetup(const SetupOptions& options, SetupResult& result, std::string& error) {
  result = SetupResult{};
  // Written as a negated comparison so that NaN is refused along with zero and negative limits.
  if (!(options.maxSeconds > 0)) {
    error = "--max-seconds must be greater than 0";
    return false;
  }
  bf::EngineOptions engineOptions;
  engineOptions.headless = true;
  // The setup file is not read yet, so without a seed option the engine starts from 1; the setup's
  // own seed stays in the setup and goes to Apply.
  engineOptions.seed = options.seed.value_or(1);
  bf::Engine engine(engineOptions);
  InMemoryStore store;
  bf::AssetDatabase* assets = nullptr;
  try {
    auto owned = std::make_unique<bf::AssetDatabase>(options.assets);
    // Taken before the move, which leaves the unique_ptr empty; ReadFile needs the database later.
    assets = owned.get();
    engine.AddSystem(std::move(owned));
  } catch (const bf::AssetError& e) {
    error = std::string("--assets: ") + e.what();
    return false;
  }
  // Nobody sees or touches this battle: its interface is laid out only if something asks.
  bf::UiSystem::Get().SetLayoutEachFrame(false);
  auto rules = bf::Resources::Load<SandboxRules>(SandboxRules::kAssetName);
  if (!rules) {
    error = std::string("the sandbox rules \"") + SandboxRules::kAssetName + "\" cannot be loaded";
    return false;
  }
  SandboxSetup setup;
  std::vector<std::string> errors;
  if (!sandbox_setup::ReadFile(options.file, options.file.string(), *rules, assets, setup, errors)) {
    error = JoinErrors(errors);
    return false;
  }
  if (options.seed) setup.seed = *options.seed;
  try {
    bf::SceneManager::LoadSceneNow(SandboxEntry::kScene);
  } catch (const bf::AssetError& e) {
    error = std::string("the scene \"") + SandboxEntry::kScene + "\" cannot be loaded: " + e.what();
    return false;
  }
  SandboxArmy* army = SandboxArmy::Instance.get();
  if (!army || !EventManager::Instance || !GameStateManager::Instance) {
    error = std::string("the scene \"") + SandboxEntry::kScene + "\" keeps no sandbox armies";
    return false;
  }

  const Clock::time_point spawnStart = Clock::now();
  // An empty string means success, here and from StartBattle. Only the fielding is timed, not the
  // scene load.
  const std::string why = army->Apply(setup);
  result.spawnMs = MsSince(spawnStart);
  if (!why.empty()) {
    error = options.file.string() + ": " + why;
    return false;
  }
  result.units = army->PlayersAlive() + army->EnemiesAlive();
  result.battle.placed = army->fielded();
  result.battle.refused = army->offField();

  EventManager& hub = *EventManager::Instance;
  std::string winner;
  // The handlers are in place before StartBattle, so nothing raised while it starts is missed. The
  // first verdict stands; a later one finds the winner already set.
  hub.OnBattleWon.Subscribe([&winner] {
    if (winner.empty()) winner = "player";
  });
  hub.OnBattleLost.Subscribe([&winner] {
    if (winner.empty()) winner = "enemy";
  });
  hub.RemoveEnemy.Subscribe([&result](bf::GameObject*) { ++result.battle.enemiesKilled; });
  const std::string started = army->StartBattle();
  if (!started.empty()) {
    error = options.file.string() + ": the battle cannot start: " + started;
    return false;
  }

  const double start = engine.time();
  std::vector<double> frames;
  // The limit is checked before each step, so the last step may run slightly past it.
  while (!GameStateManager::Instance->battleOver && engine.time() - start < options.maxSeconds) {
    const Clock::time_point frameStart = Clock::now();
    engine.Step(kSetupFrame);
    const double ms = MsSince(frameStart);
    // The first frame is kept out of the list so that it cannot skew the mean: frames of 9, 2 and
    // 4 ms give a firstFrameMs of 9 and a mean of 3.
    if (result.battle.frames == 0) {
      result.firstFrameMs = ms;
    } else {
      frames.push_back(ms);
    }
    ++result.battle.frames;
  }
  result.frameMs = Summarise(std::move(frames));
  result.battle.winner = winner.empty() ? "none" : winner;
  result.battle.seconds = static_cast<float>(engine.time() - start);
  result.battle.playersLeft = army->PlayersAlive();
  result.battle.enemiesLeft = army->EnemiesAlive();
  return true;
}

}  // namespace simulate
