#include "battle/player.h"

#include "army/character_manager.h"
#include "army/enemy_manager.h"
#include "platform/assets/registry.h"

BF_COMPONENT(Player) { t.inherits<Character>(); }

void Player::Start() {
  Character::Start();
  _stateMachine = std::make_unique<StateMachine>();
  const UnitList& opposing = EnemyManager::Instance ? EnemyManager::Instance->enemies : NoUnits();
  const UnitList* own = CharacterManager::Instance ? &CharacterManager::Instance->players : nullptr;
  _states = std::make_unique<UnitStates>(*this, opposing, own, spellController);
  WireBehaviour(*_stateMachine, *_states, *this);
}

void Player::Update() {
  if (_stateMachine) _stateMachine->Tick();
}
