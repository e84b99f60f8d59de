/*
 * Runs an enemy unit: start-up builds its states against the player's list and wires them into a
 * machine, which Update ticks once a frame.
 */
#include "battle/enemy.h"

#include "battle/sides.h"
#include "platform/assets/registry.h"

BF_COMPONENT(Enemy) { t.inherits<Character>(); }

void Enemy::Start() {
  Character::Start();
  _stateMachine = std::make_unique<StateMachine>();
  const UnitList& opposing = sides::Players();
  _states = std::make_unique<UnitStates>(*this, opposing, nullptr, bf::Handle<AbilityController>());
  WireBehaviour(*_stateMachine, *_states, *this);
}

void Enemy::Update() {
  if (_stateMachine) _stateMachine->Tick();
}
