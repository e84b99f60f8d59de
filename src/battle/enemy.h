#pragma once
// A unit of the enemy army. It hunts the player's units; an enemy wizard never casts.
#include <memory>

#include "battle/character.h"
#include "battle/state_machine.h"
#include "battle/unit_behaviour.h"

class Enemy : public Character {
 public:
  void Start() override;
  void Update() override;

  StateMachine* stateMachine() const { return _stateMachine.get(); }
  UnitStates* states() const { return _states.get(); }

 private:
  std::unique_ptr<StateMachine> _stateMachine;
  std::unique_ptr<UnitStates> _states;
};
