#pragma once
// The record of every battle unit (lives, damage, faction, type, target) and the operations other
// units call on it: taking damage, dying, and the archer's shot. Player and Enemy derive from it
// and add the unit's state machine.
#include <string>

#include "battle/ability.h"
#include "battle/character_enums.h"
#include "battle/unit_body.h"
#include "battle/unit_reactions.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class Character : public bf::Component {
 public:
  // Hit points; the unit counts as dead once lives is below 1.
  float lives = 0;
  // Harm of one blow, one arrow hit or one cannon ball; spells raise and lower it.
  float damage = 0;
  float attackDelay = 0;
  std::string attackTag;
  CharacterFaction faction = CharacterFaction::Player;
  CharacterType characterType = CharacterType::Melee;
  // Where, and facing which way, an archer's arrow is placed.
  bf::Handle<bf::GameObject> projectileSpawner;
  bf::Handle<bf::GameObject> staticArrow;
  // The unit being attacked; currentTarget and targetCharacter are always set together.
  bf::Handle<bf::GameObject> currentTarget;
  bf::Handle<Character> targetCharacter;
  bool dead = false;
  bf::Handle<bf::NavMeshAgent> agent;
  bf::Handle<bf::Animator> animator;
  bf::Handle<bf::Collider> col;
  bf::Handle<AbilityController> spellController;
  // The pool that supplies this unit's projectiles.
  std::string poolName;
  // A stunned enemy melee unit deals no blows.
  bool isStunned = false;
  // The unit's look answering hits and death; added at start-up.
  bf::Handle<UnitReactions> reactions;

  // The start-up step; Player and Enemy run it first in theirs.
  void Start() override;

  void DealtDamage(float amount);
  void SpawnProjectile();
  void PlayAttackAnimation();

  // Fires an animation trigger when the unit has an animation controller.
  void Trigger(const char* trigger) const;

  static constexpr float kDestroyDelay = 3.0f;

 private:
  bf::Routine suckIntoGround();
  bf::Routine applyArrowDamage();
};
