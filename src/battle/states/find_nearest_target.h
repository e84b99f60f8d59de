#pragma once
// Chooses what to attack: the nearest unit of the opposing army, or, for a wizard with a friendly
// spell, the nearest troop of the player's army. Remade from scratch every frame in this state.
#include "battle/character.h"
#include "battle/istate.h"
#include "battle/states/unit_list.h"

class FindNearestTarget : public IState {
 public:
  FindNearestTarget(Character& character, const UnitList& enemies, const UnitList* players);
  void Tick() override;
  void OnEnter() override {}
  void OnExit() override {}

  // Entries this near the scanning unit are the unit itself (a friendly caster scans its own army).
  static constexpr float kSelfDistance = 0.1f;

 private:
  const UnitList& ListToScan() const;

  Character& _character;
  const UnitList& _enemies;
  const UnitList* _players;
};
