#pragma once
// Both armies of a sandbox battle, fielded block by block with no budget: each unit is a copy of
// its kind's template, stood on the ground and entered in the same lists a catalogue battle
// keeps (the player's roster, the enemy army), so the battle that follows is the one every level
// fights. Keeps the setup that the blocks add up to, so it can be saved and fought again.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "army/sandbox/sandbox_rules.h"
#include "army/sandbox/sandbox_setup.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class SandboxArmy : public bf::Component {
 public:
  static inline bf::Handle<SandboxArmy> Instance;
  static constexpr const char* kSummonedName = "Summoned";
  // Layer names that count as ground for standing units on.
  std::vector<std::string> ground;
  // Called with each unit as it is fielded (the screen lets a finger on a unit reach the field).
  std::function<void(bf::GameObject& unit)> onFielded;

  void Awake() override;
  void OnDestroy() override;

  // The rules in force; nullptr when the asset could not be loaded (then nothing can be fielded).
  const SandboxRules* rules() const { return _rules.get(); }
  const SandboxSetup& setup() const { return _setup; }
  // The root of the battlefield laid out, or nullptr.
  bf::GameObject* battlefield() const { return _battlefield.get(); }

  // Lays out the battlefield of that name (replacing the one there was); false with a reason.
  bool UseBattlefield(const std::string& name, std::string& whyNot);
  // Fields one block; "" when it stands, else why not (the battle has begun, the block breaks a
  // rule, the field would hold too many units). Units whose point has no ground under it are
  // left out and counted in `offField`.
  std::string Drop(const SandboxBlock& block);
  // Removes every fielded unit (only before the battle); the battlefield and seed stay.
  void Clear();
  // Clears the field, lays out the setup's battlefield and fields its blocks; "" or why not.
  std::string Apply(const SandboxSetup& setup);
  void SetSeed(uint64_t seed) { _setup.seed = seed; }
  // Starts the battle with the setup's seed; "" or why not (a side with no units).
  std::string StartBattle();

  // The layers of `ground` as a ray cast's mask.
  int GroundMask() const;
  int fielded() const { return static_cast<int>(_units.size()); }
  int offField() const { return _offField; }
  int PlayersAlive() const;
  int EnemiesAlive() const;
  // The living units of one side by kind, in the rules' order of kinds (kinds with none left
  // out), then those that joined during the battle under kSummonedName.
  std::vector<std::pair<std::string, int>> Survivors(CharacterFaction side) const;

 private:

  std::shared_ptr<SandboxRules> _rules;
  SandboxSetup _setup;
  bf::Handle<bf::GameObject> _battlefield;
  // Every fielded unit with the index of its kind.
  std::vector<std::pair<bf::Handle<bf::GameObject>, int>> _units;
  int _offField = 0;
};
