#pragma once
// Walks to the target on the navigation mesh, following it as it moves, and counts the time the
// unit stood still (a melee unit that is stuck looks for another target).
#include "battle/character.h"
#include "battle/istate.h"

class RunToTarget : public IState {
 public:
  RunToTarget(bf::Handle<bf::NavMeshAgent> agent, Character& character, bf::Handle<bf::Animator> animator);
  void Tick() override;
  void OnEnter() override;
  void OnExit() override;

  // Every frame without movement since the state was entered, consecutive or not.
  float TimeStuck = 0;

 private:
  Character& _character;
  bf::Handle<bf::NavMeshAgent> _agent;
  bf::Handle<bf::Animator> _animator;
  // Not reset on entry: the first frame of a visit compares with the end of the previous one.
  bf::Vector3 _lastPosition{0, 0, 0};
};
