/*
 * Builds a unit's five states and wires them into its state machine. The guards are lambdas
 * holding pointers to the unit and its running state, and they read both afresh at each call, so
 * neither may move or be destroyed while the machine can still evaluate them.
 */
#include "battle/unit_behaviour.h"

#include <glm/geometric.hpp>

#include "frame/game_state_manager.h"
#include "platform/core/transform.h"

UnitStates::UnitStates(Character& unit, const UnitList& opposing, const UnitList* own,
                       bf::Handle<AbilityController> spell)
    : idle(unit, unit.animator, unit.agent, unit.col),
      findNearestTarget(unit, opposing, own),
      runToTarget(unit.agent, unit, unit.animator),
      attack(unit, unit.animator, spell),
      die(unit, unit.animator, unit.col) {}

bool BattleStartedFlag() { return GameStateManager::Instance && GameStateManager::Instance->battleStarted; }
bool BattleOverFlag() { return GameStateManager::Instance && GameStateManager::Instance->battleOver; }

void WireBehaviour(StateMachine& machine, UnitStates& states, Character& unit) {
  Character* u = &unit;
  RunToTarget* running = &states.runToTarget;
  auto At = [&machine](IState* from, IState* to, std::function<bool()> condition) {
    machine.AddTransition(from, to, std::move(condition));
  };
  auto AtAny = [&machine](IState* to, std::function<bool()> condition) {
    machine.AddAnyTransition(to, std::move(condition));
  };
  auto BattleStarted = [u] { return BattleStartedFlag() && !u->dead; };
  auto HasTarget = [u] { return u->currentTarget && u->targetCharacter && !u->targetCharacter->dead; };
  // Only melee units give up a blocked run; others keep running however long they are stuck.
  // Exactly 1.0 is not yet enough.
  auto StuckForOverASecond = [u, running] {
    return running->TimeStuck > 1.0f && u->characterType == CharacterType::Melee;
  };
  // The distance is measured in three dimensions, so a height difference counts. With a stopping
  // distance of 2, a target 1.5 away is reached and one 2.5 away is not.
  auto ReachedTarget = [u] {
    if (!u->currentTarget) return false;
    const float d = glm::distance(u->currentTarget->transform().position(), u->transform().position());
    return d <= unit_body::AgentStoppingDistance(u->agent);
  };
  auto IsDead = [u] { return u->lives < 1; };
  auto BattleOver = [] { return BattleOverFlag(); };
  // A target that was destroyed outright (cleared from the field, or gone before its death was
  // seen) counts as dead as well, so the unit looks for another instead of striking at nothing.
  auto TargetDied = [u] {
    // An empty handle that still has an identity once pointed at something, which tells a
    // destroyed target from one never chosen.
    const bool vanished = !u->currentTarget && u->currentTarget.identity() != nullptr;
    const bool fallen = u->currentTarget && (!u->targetCharacter || u->targetCharacter->dead);
    // Without the battle-over check, a survivor whose last target is dead would also qualify for a
    // new search when it should rest in Idle.
    return (fallen || vanished) && !BattleOverFlag();
  };

  At(&states.idle, &states.findNearestTarget, BattleStarted);
  At(&states.findNearestTarget, &states.runToTarget, HasTarget);
  At(&states.runToTarget, &states.findNearestTarget, StuckForOverASecond);
  At(&states.runToTarget, &states.attack, ReachedTarget);
  AtAny(&states.die, IsDead);
  AtAny(&states.idle, BattleOver);
  AtAny(&states.findNearestTarget, TargetDied);
  machine.SetState(&states.idle);
}
