#pragma once
// The behaviour graph every battle unit runs: five states and seven guarded transitions, built
// once at the unit's start-up. Idle until the battle starts, then find → run → attack, back to
// finding whenever the target dies, Die for good, and Idle again for the survivors at the end.
#include <memory>

#include "battle/character.h"
#include "battle/state_machine.h"
#include "battle/states/attack.h"
#include "battle/states/die.h"
#include "battle/states/find_nearest_target.h"
#include "battle/states/idle.h"
#include "battle/states/run_to_target.h"
#include "battle/states/unit_list.h"

// Made beside the unit's machine, from the object pools as it is.
struct UnitStates : bf::object_pool::Pooled {
  UnitStates(Character& unit, const UnitList& opposing, const UnitList* own,
             bf::Handle<AbilityController> spell);
  Idle idle;
  FindNearestTarget findNearestTarget;
  RunToTarget runToTarget;
  Attack attack;
  Die die;
};

// Registers the transitions of the graph on machine and enters Idle.
void WireBehaviour(StateMachine& machine, UnitStates& states, Character& unit);

// The battle flags of the scene; false when the scene has no battle state.
bool BattleStartedFlag();
bool BattleOverFlag();
