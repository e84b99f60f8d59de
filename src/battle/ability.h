#pragma once
// The spell slot of a wizard: the spell component (a kind of Ability) and the controller that
// holds it. The unit's attack state casts the slot's spell at the unit's target.
#include "battle/character_enums.h"
#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class Ability : public bf::Component {
 public:
  // The effect created at each cast.
  bf::PrefabRef VFX;
  // Carried; the casting rhythm is the unit's attackDelay.
  float cooldownTime = 0;
  // Friendly spells send their caster to an allied troop, Deadly ones to an enemy.
  SpellType spellType = SpellType::Deadly;

  virtual void Cast(bf::Transform* target);
  // How far around its target the spell reaches, for the ring its effect draws; 0 when it
  // reaches only the target.
  virtual float areaRadius() const { return 0; }

 protected:
  // An instance of VFX at the target's position with no rotation; nothing without either. A ring
  // in the effect is told the spell's reach.
  void SpawnEffectAt(bf::Transform* target) const;
};

class AbilityController : public bf::Component {
 public:
  bf::Handle<Ability> spell;
  // Carried; no step reads it.
  bf::Handle<bf::GameObject> abilityEffect;

  // A binding target for scene events; the attack state calls the spell directly.
  void CastSpell(bf::Transform* target);
};
