#pragma once
// Faces the target and strikes, shoots or casts at the unit's own rhythm.
#include "battle/character.h"
#include "battle/istate.h"

class Attack : public IState {
 public:
  Attack(Character& character, bf::Handle<bf::Animator> animator,
         bf::Handle<AbilityController> spellController);
  void Tick() override;
  void OnEnter() override;
  void OnExit() override {}

  // Seconds until the next attack.
  float attackTime = 0;

  static constexpr float kWizardFirstCast = 1.5f;
  static constexpr float kMaxFirstStrike = 0.1f;

 private:
  void PlayAttackSound() const;

  bf::Handle<bf::Animator> _animator;
  Character& _character;
  bf::Handle<AbilityController> _spellController;
};
