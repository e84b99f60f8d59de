#pragma once
// Tells the armies that the unit is gone and takes it out of every later overlap query.
#include "battle/character.h"
#include "battle/istate.h"

class Die : public IState {
 public:
  Die(Character& character, bf::Handle<bf::Animator> animator, bf::Handle<bf::Collider> col);
  void Tick() override {}
  void OnEnter() override;
  void OnExit() override {}

 private:
  bf::Handle<bf::Animator> _animator;
  bf::Handle<bf::Collider> _col;
  Character& _character;
};
