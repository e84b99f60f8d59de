/*
 * Builds a sandbox battle from blocks of units and starts it. Drop turns a block into units on the
 * ground, enters them in the roster or the enemy list, and records the block in _setup; Apply
 * rebuilds a whole setup through UseBattlefield, Clear and Drop. The battlefield has to be laid
 * out before units are dropped, because their height comes from a ray cast onto it. StartBattle
 * seeds the random numbers and raises the battle event, after which the field can no longer be
 * changed through Drop, Clear or Apply.
 */
#include "army/sandbox/sandbox_army.h"

#include <optional>
#include <unordered_map>

#include "army/character_manager.h"
#include "army/enemy_manager.h"
#include "army/sandbox/sandbox_battlefield.h"
#include "battle/unit_body.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "frame/singleton.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

BF_COMPONENT(SandboxArmy) { t.field("ground", &SandboxArmy::ground); }

namespace {

// Without a GameStateManager the battle counts as not begun, so units can still be placed.
bool BattleStarted() { return GameStateManager::Instance && GameStateManager::Instance->battleStarted; }

// Counts handles that still refer to an object; the list's size would include units already gone.
int Living(const UnitList& list) {
  int n = 0;
  for (const auto& unit : list)
    if (unit) ++n;
  return n;
}

bf::Transform* ParentOf(const bf::Handle<bf::GameObject>& object) {
  return object ? &object->transform() : nullptr;
}

}  // namespace

void SandboxArmy::Awake() {
  singleton::KeepFirst(Instance, *this);
  _rules = bf::Resources::Load<SandboxRules>(SandboxRules::kAssetName);
}

void SandboxArmy::OnDestroy() {
  // Only the registered component clears the handle, so a duplicate being destroyed does not
  // unregister the first one.
  if (Instance.get() == this) Instance = {};
}

int SandboxArmy::GroundMask() const {
  int mask = 0;
  for (const auto& layer : ground) mask |= unit_body::LayerMask(layer.c_str());
  return mask;
}

bool SandboxArmy::UseBattlefield(const std::string& name, std::string& whyNot) {
  bf::AssetDatabase* assets = bf::AssetDatabase::Find();
  if (!assets || !sandbox_battlefield::IsBattlefield(*assets, name, whyNot)) {
    if (!assets) whyNot = "no assets to take the battlefield from";
    return false;
  }
  // The name alone is not enough: after a failed build _setup still holds the previous name while
  // _battlefield is empty, and asking for that name again must build it anew.
  if (_battlefield && _setup.battlefield == name) return true;
  if (_battlefield) bf::Destroy(_battlefield.get());
  _battlefield.reset(sandbox_battlefield::Load(*assets, name));
  if (!_battlefield) {
    whyNot = "the battlefield \"" + name + "\" cannot be built";
    return false;
  }
  _setup.battlefield = name;
  return true;
}

std::string SandboxArmy::Drop(const SandboxBlock& block) {
  // All refusals come before the first unit is made, so a refused block leaves the field, the
  // lists and _setup as they were.
  if (!_rules) return std::string("the sandbox rules \"") + SandboxRules::kAssetName + "\" cannot be loaded";
  if (BattleStarted()) return "the battle has begun";
  const std::string problem = sandbox_setup::BlockProblem(block, *_rules);
  if (!problem.empty()) return problem;
  if (_setup.UnitCount() + block.count > sandbox_setup::kMaxUnits)
    return "the field holds " + std::to_string(_setup.UnitCount()) + " units; at most " +
           std::to_string(sandbox_setup::kMaxUnits) + " may take it";
  if (!CharacterManager::Instance || !EnemyManager::Instance) return "the scene keeps no armies";

  // BlockProblem has to pass before this, since the kind's index is used directly on the rules'
  // list.
  const int kindIndex = _rules->KindIndex(block.kind);
  const SandboxKind& kind = _rules->kinds[static_cast<size_t>(kindIndex)];
  const bool player = kind.side == CharacterFaction::Player;
  // Every ground point first, then every unit: a ray cast after a new unit's collider would
  // bring the physics world up to date again for each one.
  const int mask = GroundMask();
  std::vector<std::optional<bf::Vector3>> standing;
  standing.reserve(static_cast<size_t>(block.count));
  // A point's y is the world z: (3, 5) casts from (3, 100, 5) straight down. A miss is stored as
  // an empty entry and counted in _offField by the loop below.
  for (const bf::Vector2& p : block.Points())
    standing.push_back(unit_body::RaycastPoint(bf::Vector3(p.x, 100, p.y), bf::Vector3(0, -1, 0), mask));

  // The armies face each other, as the catalogue stands them.
  const bf::Quaternion facing = bf::QuaternionFromEuler(bf::Vector3(0, player ? -90 : 90, 0));
  CharacterManager& roster = *CharacterManager::Instance;
  EnemyManager& enemies = *EnemyManager::Instance;
  bf::Transform* parent = player ? ParentOf(roster.playersParent) : ParentOf(enemies.enemiesParent);
  for (const auto& point : standing) {
    if (!point) {
      ++_offField;
      continue;
    }
    bf::GameObject* unit = bf::Instantiate(kind.unit, *point, facing, parent);
    if (!unit) continue;
    // A player unit goes into both players and army, an enemy into one list; Clear has to empty
    // the same lists.
    if (player) {
      roster.players.emplace_back(unit);
      roster.army.emplace_back(unit);
    } else {
      enemies.enemies.emplace_back(unit);
    }
    // The kind is remembered here because Survivors later has only the objects to go by.
    _units.emplace_back(bf::Handle<bf::GameObject>(unit), kindIndex);
    if (onFielded) onFielded(*unit);
  }
  // The block is kept as given, even if some of its points had no ground, so applying the setup
  // again casts for the same points.
  _setup.blocks.push_back(block);
  return "";
}

void SandboxArmy::Clear() {
  if (BattleStarted()) return;
  for (auto& [unit, kind] : _units)
    if (unit) bf::Destroy(unit.get());
  _units.clear();
  if (CharacterManager::Instance) {
    CharacterManager::Instance->players.clear();
    CharacterManager::Instance->army.clear();
  }
  if (EnemyManager::Instance) EnemyManager::Instance->enemies.clear();
  _setup.blocks.clear();
  _offField = 0;
}

std::string SandboxArmy::Apply(const SandboxSetup& setup) {
  if (BattleStarted()) return "the battle has begun";
  std::string whyNot;
  // Comes before Clear, so a battlefield that is refused by name leaves the current units
  // standing. Clear then resets _offField, which afterwards counts this setup's misses alone.
  if (!UseBattlefield(setup.battlefield, whyNot)) return whyNot;
  Clear();
  _setup.seed = setup.seed;
  for (size_t i = 0; i < setup.blocks.size(); ++i) {
    // Stops at the first refused block; those before it stay on the field and in _setup.
    const std::string problem = Drop(setup.blocks[i]);
    if (!problem.empty()) return "block " + std::to_string(i) + ": " + problem;
  }
  return "";
}

std::string SandboxArmy::StartBattle() {
  if (BattleStarted()) return "the battle has begun";
  if (PlayersAlive() == 0) return "the player's side has no units";
  if (EnemiesAlive() == 0) return "the orcs' side has no units";
  if (!EventManager::Instance) return "the scene has no event hub";
  // Seeded right before the event, so the battle's draws start from the same point however many
  // were made while placing units.
  bf::Random::InitState(_setup.seed);
  EventManager::Instance->OnBattleStart.Raise();
  return "";
}

int SandboxArmy::PlayersAlive() const {
  return CharacterManager::Instance ? Living(CharacterManager::Instance->players) : 0;
}

int SandboxArmy::EnemiesAlive() const {
  return EnemyManager::Instance ? Living(EnemyManager::Instance->enemies) : 0;
}

std::vector<std::pair<std::string, int>> SandboxArmy::Survivors(CharacterFaction side) const {
  std::vector<std::pair<std::string, int>> out;
  if (!_rules) return out;
  const bool player = side == CharacterFaction::Player;
  const UnitList* living = player ? (CharacterManager::Instance ? &CharacterManager::Instance->players : nullptr)
                                  : (EnemyManager::Instance ? &EnemyManager::Instance->enemies : nullptr);
  if (!living) return out;
  // Keyed by address, for living units only, so a destroyed unit's old address cannot lend its
  // kind to another object.
  std::unordered_map<const bf::GameObject*, int> kindOf;
  for (const auto& [unit, kind] : _units)
    if (unit) kindOf[unit.get()] = kind;
  // One counter per kind, in the rules' order. With three kinds, counts of 3, 0 and 2 and one unit
  // not found in kindOf, the result has the first kind with 3, the third with 2, then
  // kSummonedName with 1.
  std::vector<int> counts(_rules->kinds.size(), 0);
  int others = 0;  // units that joined during the battle (summoned ones)
  for (const auto& unit : *living) {
    if (!unit) continue;
    auto it = kindOf.find(unit.get());
    if (it == kindOf.end()) {
      ++others;
    } else {
      ++counts[static_cast<size_t>(it->second)];
    }
  }
  for (size_t i = 0; i < counts.size(); ++i)
    if (counts[i] > 0) out.emplace_back(_rules->kinds[i].name, counts[i]);
  if (others > 0) out.emplace_back(kSummonedName, others);
  return out;
}
