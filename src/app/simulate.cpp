/*
 * Plays one battle of a level without a window and reports its outcome, or describes a level
 * without fighting it. Both ways load the level through LevelScene, which opens the store, adds
 * the assets and loads the scene, in that order; after that the game's managers are reached
 * through their Instance pointers. Troops are placed by raising the game's own events and calling
 * the cell's pointer hooks, and a placement counts once the roster's list of players has grown.
 * The battle then advances in fixed steps until it is over or the time limit is reached.
 */
#include "app/simulate.h"

#include <cctype>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "army/character_manager.h"
#include "army/coin_manager.h"
#include "army/enemy_manager.h"
#include "army/grid_cell.h"
#include "army/grid_manager.h"
#include "army/level_manager.h"
#include "frame/currency_manager.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "frame/saved_keys.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/store/store.h"

namespace simulate {
namespace {

// A fixed step keeps game time independent of how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

bool ReadInt(const std::string& text, int& out) {
  // Nine digits keep std::stoi in range: 999999999 fits a 32-bit int, while ten digits might not,
  // and it would throw. A sign is no digit, so negative numbers are refused as well.
  if (text.empty() || text.size() > 9) return false;
  // std::isdigit is undefined for negative values, which a plain char can hold, hence the cast.
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  out = std::stoi(text);
  return true;
}

// Keeps the saved settings open for the run and closes them however the run ends.
struct StoreSession {
  explicit StoreSession(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) {
      bf::PlayerPrefs::OpenInMemory();
    } else {
      bf::PlayerPrefs::Open(dataDir);
    }
  }
  ~StoreSession() { bf::PlayerPrefs::Close(); }
  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;
};

// The finger lands where the camera shows the cell, so the cell's own check of whether the tap
// lies over the interface sees the real point.
void Tap(bf::GameObject& cell) {
  // Without a main camera the pointer stays where it was, and the cell is still tapped.
  if (bf::Camera* camera = bf::Camera::main()) {
    const bf::Vector3 screen = camera->WorldToScreenPoint(cell.transform().position());
    bf::Input::PointerMove(bf::Input::kDriverPointer, bf::Vector2(screen.x, screen.y));
  }
  // The hooks are called on the cell itself and not through a pick, so nothing standing in front
  // of the cell can take the press.
  for (const auto& component : cell.components())
    if (component->isActiveAndEnabled()) component->OnPointerDown();
}

}  // namespace

std::string Result::ToJson() const {
  // The ordered type writes the keys in the order they are added here; the plain json type would
  // sort them by name.
  nlohmann::ordered_json j;
  j["winner"] = winner;
  j["seconds"] = seconds;
  j["frames"] = frames;
  j["placed"] = placed;
  j["refused"] = refused;
  j["playersLeft"] = playersLeft;
  j["enemiesLeft"] = enemiesLeft;
  j["enemiesKilled"] = enemiesKilled;
  j["coinsEarned"] = coinsEarned;
  return j.dump();
}

bool ParsePlacement(const std::string& text, Placement& out, std::string& error) {
  const size_t at = text.find('@');
  // The search starts at the @, so an earlier comma is not taken for the separator. "2@3,4" has
  // the @ at 1 and the comma at 3, giving troop 2 and cell 3, 4; "1@2,3,4" fails because "3,4" is
  // not all digits. After a failure `out` may already hold the parts read before it.
  const size_t comma = text.find(',', at == std::string::npos ? 0 : at);
  if (at == std::string::npos || comma == std::string::npos || !ReadInt(text.substr(0, at), out.troop) ||
      !ReadInt(text.substr(at + 1, comma - at - 1), out.i) || !ReadInt(text.substr(comma + 1), out.j)) {
    error = "--place " + text + ": expected TROOP@I,J with whole numbers, for instance 0@1,0";
    return false;
  }
  return true;
}

namespace {

// The engine, the saved settings and the level's scene, loaded as a player enters the level.
class LevelScene {
 public:
  explicit LevelScene(uint64_t seed) : engine_(Headless(seed)) {}

  bf::Engine& engine() { return engine_; }

  bool Load(int level, const std::filesystem::path& dataDir, const std::filesystem::path& assets,
            std::string& error) {
    try {
      store_.emplace(dataDir);
    } catch (const bf::StoreError& e) {
      error = "--data-dir " + dataDir.string() + ": " + e.what();
      return false;
    }
    try {
      engine_.AddSystem(std::make_unique<bf::AssetDatabase>(assets));
    } catch (const bf::AssetError& e) {
      error = std::string("--assets: ") + e.what();
      return false;
    }
    // Nobody sees or touches this battle: its interface is laid out only if something asks.
    bf::UiSystem::Get().SetLayoutEachFrame(false);
    auto catalogue = bf::Resources::Load<LevelData>(LevelManager::kCatalogueName);
    if (!catalogue) {
      error = std::string("the level catalogue \"") + LevelManager::kCatalogueName + "\" cannot be loaded";
      return false;
    }
    const int levelCount = static_cast<int>(catalogue->levels.size());
    if (level < 0 || level >= levelCount) {
      error = "--level " + std::to_string(level) + ": the catalogue has levels 0 to " +
              std::to_string(levelCount - 1);
      return false;
    }
    // LoadSceneNow takes only a scene name, so the level's index travels in the saved settings. It
    // must be written once the store is open and before the scene loads.
    bf::PlayerPrefs::SetInt(SavedKeys::currentLevel, level);
    const std::string& sceneName = catalogue->levels[static_cast<size_t>(level)].scene;
    try {
      bf::SceneManager::LoadSceneNow(sceneName);
    } catch (const bf::AssetError& e) {
      error = "level " + std::to_string(level) + ": the scene \"" + sceneName +
              "\" cannot be loaded: " + e.what();
      return false;
    }
    // A scene can load and still not be a level. This test lets the callers use these five
    // instances without checking them; CoinManager and CurrencyManager are not covered, so each
    // use of those needs its own test.
    if (!EventManager::Instance || !CharacterManager::Instance || !GridManager::Instance ||
        !EnemyManager::Instance || !GameStateManager::Instance) {
      error = "the scene \"" + sceneName + "\" holds no level set-up";
      return false;
    }
    return true;
  }

 private:
  static bf::EngineOptions Headless(uint64_t seed) {
    bf::EngineOptions options;
    options.headless = true;
    options.seed = seed;
    return options;
  }

  bf::Engine engine_;
  // Optional because StoreSession opens the store in its constructor, and the data folder is known
  // only when Load runs.
  std::optional<StoreSession> store_;
};

// Why copies of a troop's template cannot be made, or nothing when they can: built once in a
// scratch scene, where no hook runs.
std::string TemplateProblem(const bf::PrefabRef& unit) {
  // An empty reference that still has a name is a template that was not found; one without a name
  // was never set.
  if (!unit) return "the troop has no unit template" + (unit.name.empty() ? std::string() : " (\"" + unit.name + "\" is missing)");
  bf::Scene scratch("simulate probe");
  bf::LoadContext ctx;
  ctx.file = unit.prefab->file;
  ctx.assets = bf::AssetDatabase::Find();
  ctx.scene = &scratch;
  bf::BuildPrefab(*unit.prefab, nullptr, scratch, ctx, "");
  if (!ctx.ok()) return "the unit template \"" + unit.name + "\" cannot be made: " + ctx.errors.front();
  return "";
}
}  // namespace

// The condition describes the good range, so NaN, which fails both comparisons, gets the message
// too. 0 is refused and 86400 is accepted.
std::string MaxSecondsProblem(double seconds) {
  if (seconds > 0 && seconds <= 86400) return "";
  return "must be greater than 0 and at most 86400 (a day of game time)";
}


// The inverse of ParsePlacement: troop 0 on cell 1, 0 gives "0@1,0".
std::string PlacementText(const Placement& p) {
  return std::to_string(p.troop) + "@" + std::to_string(p.i) + "," + std::to_string(p.j);
}

// Each level unlocks one more troop: level 0 has troop 0 alone, level 3 has troops 0 to 3. Whether
// the roster holds that troop is for the caller to check.
bool TroopUnlocked(int troop, int level) { return troop <= level; }

bool Describe(int level, const std::filesystem::path& assets, LevelShape& shape, std::string& error) {
  shape = LevelShape{};
  // The fixed seed and the empty data folder, which opens the store in memory, keep the
  // description independent of a player's saved settings.
  LevelScene scene(1);
  if (!scene.Load(level, {}, assets, error)) return false;
  const CharacterManager& roster = *CharacterManager::Instance;
  const GridManager& grid = *GridManager::Instance;
  const EnemyManager& enemies = *EnemyManager::Instance;
  shape.level = level;
  shape.budget = CoinManager::Instance ? CoinManager::Instance->coins : 0;
  for (size_t t = 0; t < roster.troops.size(); ++t) {
    shape.troopCosts.push_back(roster.troops[t].troopCosts);
    // Troops unlock from index 0 upwards, so the last one that passes gives the count: five troops
    // on level 2 end at 3.
    if (TroopUnlocked(static_cast<int>(t), level)) shape.unlockedTroops = static_cast<int>(t) + 1;
  }
  shape.enemies = static_cast<int>(enemies.enemies.size());
  bf::Vector3 front(0, 0, 0);
  for (const auto& enemy : enemies.enemies)
    if (enemy) front = front + enemy->transform().position();
  // Turns the sum into the mean position. With no enemies the division is skipped and the origin
  // is used.
  if (shape.enemies > 0) front = front * (1.0f / static_cast<float>(shape.enemies));
  std::vector<std::pair<float, std::pair<int, int>>> byDistance;
  // gridX and gridZ are the highest indices, not counts, hence the <=: a gridX of 3 means columns
  // 0 to 3. Places where CellAt finds no cell are left out.
  for (int i = 0; i <= grid.gridX; ++i)
    for (int j = 0; j <= grid.gridZ; ++j)
      if (bf::GameObject* cell = grid.CellAt(i, j)) {
        // Height is ignored and the root is not taken, as only the order matters: an offset of 3,
        // 7, 4 gives 9 + 16 = 25.
        const bf::Vector3 d = cell->transform().position() - front;
        byDistance.push_back({d.x * d.x + d.z * d.z, {i, j}});
      }
  // A stable sort leaves cells at equal distance in scan order, by i and then j, so the list comes
  // out the same each time.
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, cell] : byDistance) shape.cells.push_back(cell);
  for (const auto& heroCell : grid.heroCells) shape.heroCells += heroCell ? 1 : 0;
  return true;
}

bool Run(const Options& options, Result& result, std::string& error) {
  result = Result{};
  if (std::string problem = MaxSecondsProblem(options.maxSeconds); !problem.empty()) {
    error = "--max-seconds " + problem;
    return false;
  }
  LevelScene scene(options.seed);
  if (!scene.Load(options.level, options.dataDir, options.assets, error)) return false;
  bf::Engine& engine = scene.engine();
  EventManager& hub = *EventManager::Instance;
  CharacterManager& roster = *CharacterManager::Instance;
  GridManager& grid = *GridManager::Instance;

  for (const Placement& p : options.placements) {
    // Guards the later index into roster.troops. Only the upper bound is tested, as ParsePlacement
    // lets through digits alone and its troops therefore start at 0.
    if (p.troop >= static_cast<int>(roster.troops.size())) {
      error = "--place " + PlacementText(p) + ": there are " + std::to_string(roster.troops.size()) +
              " troop types, from 0";
      return false;
    }
    bf::GameObject* cell = grid.CellAt(p.i, p.j);
    if (!cell) {
      error = "--place " + PlacementText(p) + ": level " + std::to_string(options.level) +
              " has cells 0 to " + std::to_string(grid.gridX) + " by 0 to " + std::to_string(grid.gridZ);
      return false;
    }
    // The unit bar does not let a locked troop be chosen, so its taps place nothing.
    if (!options.unlockAll && !TroopUnlocked(p.troop, options.level)) {
      // A locked troop is counted and the run goes on, whereas a troop or cell that does not exist
      // ends it with an error.
      ++result.refused;
      continue;
    }
    // As the unit bar chooses a troop, then the finger taps the cell.
    hub.CharacterIndex.Raise(p.troop);
    // Tap returns nothing, so growth of this list is the sign that a unit was placed. The size is
    // read after the troop is chosen, so that only the tap lies between the two readings.
    const size_t before = roster.players.size();
    Tap(*cell);
    if (roster.players.size() > before) {
      ++result.placed;
    } else if (const std::string problem = TemplateProblem(roster.troops[static_cast<size_t>(p.troop)].deployableTroops);
               !problem.empty()) {
      // Not a tap the rules refused: the troop cannot be made at all, and the figures would lie.
      error = "--place " + std::to_string(p.troop) + "@" + std::to_string(p.i) + "," + std::to_string(p.j) + ": " + problem;
      return false;
    } else {
      ++result.refused;
    }
  }
  if (options.heroCell) {
    const int k = *options.heroCell;
    // The index must be in range and the slot filled, since the cell is dereferenced for the tap.
    if (k < 0 || k >= static_cast<int>(grid.heroCells.size()) || !grid.heroCells[static_cast<size_t>(k)]) {
      error = "--hero " + std::to_string(k) + ": level " + std::to_string(options.level) + " has " +
              std::to_string(grid.heroCells.size()) + " hero cells";
      return false;
    }
    // The hero is the one in the saved settings, or 0 when none is saved there.
    hub.HeroIndex.Raise(bf::PlayerPrefs::GetInt(SavedKeys::Hero, 0));
    const size_t before = roster.players.size();
    Tap(grid.heroCells[static_cast<size_t>(k)]->gameObject());
    // A hero tap that adds no unit leaves both counts as they were.
    if (roster.players.size() > before) ++result.placed;
  }
  if (roster.players.empty()) {
    error = "no unit was placed (" + std::to_string(result.refused) + " refused), so the battle cannot start";
    return false;
  }

  std::string winner;
  // Subscribed before the battle starts, so an outcome raised during the start is not missed. The
  // first outcome stands, and the empty test makes later ones no-ops.
  hub.OnBattleWon.Subscribe([&winner] {
    if (winner.empty()) winner = "player";
  });
  hub.OnBattleLost.Subscribe([&winner] {
    if (winner.empty()) winner = "enemy";
  });
  // Counts RemoveEnemy events as they are raised; the figure is not worked out from the enemies
  // left at the end.
  hub.RemoveEnemy.Subscribe([&result](bf::GameObject*) { ++result.enemiesKilled; });

  hub.OnBattleStart.Raise();
  // The limit runs from the start of the battle and not from the engine's zero.
  const double start = engine.time();
  // The time is tested before a step, so the last step can pass the limit by a fraction of a
  // frame. A limit of 1 second allows about 60 steps.
  while (!GameStateManager::Instance->battleOver && engine.time() - start < options.maxSeconds) {
    engine.Step(kFrame);
    ++result.frames;
  }
  // "none" means that neither outcome event came, as when the time limit stops the battle.
  result.winner = winner.empty() ? "none" : winner;
  result.seconds = static_cast<float>(engine.time() - start);
  result.playersLeft = static_cast<int>(roster.players.size());
  result.enemiesLeft = static_cast<int>(EnemyManager::Instance->enemies.size());
  result.coinsEarned = CurrencyManager::Instance ? CurrencyManager::Instance->coins : 0;
  return true;
}

}  // namespace simulate
