/*
 * Start-up builds the unit's states and wires them into a machine that Update ticks.
 */
#include "battle/player.h"

#include "battle/sides.h"
#include "platform/assets/registry.h"

BF_COMPONENT(Player) { t.inherits<Character>(); }

void Player::Start() {
  Character::Start();
  _stateMachine = std::make_unique<StateMachine>();
  const UnitList& opposing = sides::Enemies();
  // Null without a live roster keeper, whereas Enemies() then gives an empty list.
  const UnitList* own = sides::JoinPlayers();
  _states = std::make_unique<UnitStates>(*this, opposing, own, spellController);
  WireBehaviour(*_stateMachine, *_states, *this);
}

void Player::Update() {
  if (_stateMachine) _stateMachine->Tick();
}
