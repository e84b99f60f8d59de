// What the driver sees of a battle: the budget, the earnings, both armies, the unit bar's
// choice and the two battle flags; the conditions battleStarted and battleOver; taps on the
// placement grid's cells; and the battle screen's labels.
#include <string>

#include "app/driver/session.h"
#include "army/character_manager.h"
#include "army/coin_manager.h"
#include "army/enemy_manager.h"
#include "army/grid_cell.h"
#include "army/grid_manager.h"
#include "frame/currency_manager.h"
#include "frame/game_state_manager.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "screens/battle_finish.h"
#include "screens/game_ui_manager.h"

#if __has_include("app/driver/screen_hooks.h")
#include "app/driver/screen_hooks.h"
#define BF_DRIVER_HAS_SCREEN_HOOKS 1
#endif

namespace bf::driver {
namespace {

// Counts the entries that still refer to a unit. A list of five entries, two of which test false,
// gives 3, so the list's size alone would be too high.
int Alive(const UnitList& units) {
  int count = 0;
  for (const auto& unit : units) count += unit ? 1 : 0;
  return count;
}

// A scene without the manager gives null, which a script can tell from a real 0. The fields below
// follow the same rule.
const StateFieldRegistration kBudget("budget", [] {
  return CoinManager::Instance ? Json(CoinManager::Instance->coins) : Json();
});
const StateFieldRegistration kEarned("earned", [] {
  return CurrencyManager::Instance ? Json(CurrencyManager::Instance->coins) : Json();
});
const StateFieldRegistration kPlayers("players", [] {
  return CharacterManager::Instance ? Json(Alive(CharacterManager::Instance->players)) : Json();
});
const StateFieldRegistration kEnemies("enemies", [] {
  return EnemyManager::Instance ? Json(Alive(EnemyManager::Instance->enemies)) : Json();
});
// -1 when the bar's choice names no troop (a hero was chosen).
const StateFieldRegistration kSelectedTroop("selectedTroop", [] {
  // Three outcomes: null without a manager, -1 when no troop is chosen, else the chosen index. The
  // Has check comes first so that an index is reported only while it counts as the choice.
  if (!CharacterManager::Instance) return Json();
  return Json(CharacterManager::Instance->HasSelectedTroop() ? CharacterManager::Instance->SelectedCharacter : -1);
});
const StateFieldRegistration kSelectedHero("selectedHero", [] {
  if (!CharacterManager::Instance) return Json();
  return Json(CharacterManager::Instance->HasSelectedHero() ? CharacterManager::Instance->SelectedHero : -1);
});
const StateFieldRegistration kBattleStarted("battleStarted", [] {
  return GameStateManager::Instance ? Json(GameStateManager::Instance->battleStarted) : Json();
});
const StateFieldRegistration kBattleOver("battleOver", [] {
  return GameStateManager::Instance ? Json(GameStateManager::Instance->battleOver) : Json();
});

// A condition has no null to give, so a scene without the manager simply counts as not started,
// and a waitFor keeps running frames until the timeout.
const ConditionRegistration kStartedCondition("battleStarted", [](const std::string&) {
  return GameStateManager::Instance && GameStateManager::Instance->battleStarted;
});
const ConditionRegistration kOverCondition("battleOver", [](const std::string&) {
  return GameStateManager::Instance && GameStateManager::Instance->battleOver;
});
// The slow-motion finish of a won battle is under way.
const ConditionRegistration kSlowMotionCondition("slowMotion", [](const std::string&) {
  // Looked up afresh each time the condition is asked, since the scene may change between frames
  // of a wait; no such object means false.
  const BattleFinish* finish = Engine::current().FindObjectOfType<BattleFinish>();
  return finish && finish->slowMotion();
});

#ifdef BF_DRIVER_HAS_SCREEN_HOOKS

// Where a cell shows on the screen through the main camera.
Vector2 OnScreen(const GameObject& cell, const std::string& what) {
  // Fetched at each tap, so the point follows the camera as it stands at that moment.
  Camera* camera = Camera::main();
  if (!camera) throw CommandError("the scene has no main camera to aim the tap at " + what);
  const Vector3 p = camera->WorldToScreenPoint(cell.transform().position());
  // A point behind the camera still projects to some x and y, which would send the tap to an
  // unrelated place; depth is the only sign of it.
  if (p.z <= 0) throw CommandError(what + " is behind the camera");
  // Whether the point lies within the screen is not tested here; TargetPoint does that for the tap
  // and drag commands.
  return Vector2(p.x, p.y);
}

const TapTargetRegistration kCellTap("cell", [](const Json& value) {
  // The types are checked before any get, so a malformed value is answered with a message about
  // the argument rather than as an internal error.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
    throw CommandError("\"cell\" must be [i, j], two whole numbers, got " + value.dump());
  if (!GridManager::Instance) throw CommandError("this scene has no placement grid");
  const int i = value[0].get<int>(), j = value[1].get<int>();
  // The grid itself decides which cells exist; a null answer becomes the error below.
  GameObject* cell = GridManager::Instance->CellAt(i, j);
  if (!cell) {
    const GridManager& grid = *GridManager::Instance;
    throw CommandError("no troop cell " + value.dump() + " (the grid has i 0.." + std::to_string(grid.gridX) +
                       " and j 0.." + std::to_string(grid.gridZ) + ", and is gone once the battle starts)");
  }
  return OnScreen(*cell, "cell " + value.dump());
});

const TapTargetRegistration kHeroCellTap("heroCell", [](const Json& value) {
  if (!value.is_number_integer()) throw CommandError("\"heroCell\" must be a whole number, got " + value.dump());
  if (!GridManager::Instance) throw CommandError("this scene has no placement grid");
  const auto& cells = GridManager::Instance->heroCells;
  // Read as a wide signed number so that a negative index stays negative and is refused before the
  // cast to size_t, where -1 would turn into a huge index.
  const long long k = value.get<long long>();
  // With 3 hero cells, 0 to 2 pass and 3 is refused. An entry that is empty is refused too,
  // because the next step dereferences it.
  if (k < 0 || k >= static_cast<long long>(cells.size()) || !cells[static_cast<size_t>(k)])
    throw CommandError("no hero cell " + value.dump() + " (this level has " + std::to_string(cells.size()) + ")");
  return OnScreen(cells[static_cast<size_t>(k)]->gameObject(), "hero cell " + value.dump());
});

// The member pointer is a template argument, so each label gets its own function without captures
// that can be registered directly. It reads the current screen's manager at every call and gives
// null when there is none.
template <Handle<Text> GameUIManager::*field>
Text* Label() {
  return GameUIManager::Instance ? (GameUIManager::Instance.get()->*field).get() : nullptr;
}
// These labels exist for the driver only when the screen hooks header was found at compile time.
const LabelRegistration kLevelLabel("levelsTextTmp", Label<&GameUIManager::levelsTextTmp>);
const LabelRegistration kBudgetLabel("coinsTextTmp", Label<&GameUIManager::coinsTextTmp>);
const LabelRegistration kEarnedLabel("currentCoinsText", Label<&GameUIManager::currentCoinsText>);
const LabelRegistration kRewardLabel("levelRewardText", Label<&GameUIManager::levelRewardText>);

#endif

}  // namespace
}  // namespace bf::driver
