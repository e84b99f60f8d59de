#pragma once
// Waits for the battle: the unit stands with its agent off.
#include "battle/character.h"
#include "battle/istate.h"

class Idle : public IState {
 public:
  Idle(Character& character, bf::Handle<bf::Animator> animator, bf::Handle<bf::NavMeshAgent> agent,
       bf::Handle<bf::Collider> collider);
  void Tick() override {}
  void OnEnter() override;
  void OnExit() override {}

 private:
  bf::Handle<bf::Animator> _animator;
  bf::Handle<bf::NavMeshAgent> _agent;
  bf::Handle<bf::Collider> _collider;
  Character& _character;
};
