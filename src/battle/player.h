#pragma once
// A unit of the player's side: troops, the hero and summoned units. It hunts the enemy army and,
// with a friendly spell, walks to an allied troop instead.
#include <memory>

#include "battle/character.h"
#include "battle/state_machine.h"
#include "battle/unit_behaviour.h"

class Player : public Character {
 public:
  void Start() override;
  void Update() override;

  StateMachine* stateMachine() const { return _stateMachine.get(); }
  UnitStates* states() const { return _states.get(); }

 private:
  std::unique_ptr<StateMachine> _stateMachine;
  std::unique_ptr<UnitStates> _states;
};
