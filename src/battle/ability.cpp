/*
 * Declares the spell components' fields and creates a spell's effect at its target. The controller
 * forwards to the virtual Cast.
 */
#include "battle/ability.h"

#include "battle/spell_ring.h"
#include "platform/assets/registry.h"
#include "platform/core/transform.h"

BF_COMPONENT(Ability) {
  t.field("VFX", &Ability::VFX);
  t.field("cooldownTime", &Ability::cooldownTime, bf::Range::AtLeast(0).AtMost(3600));
  t.field("spellType", &Ability::spellType);
}

BF_COMPONENT(AbilityController) {
  t.field("spell", &AbilityController::spell);
  t.field("abilityEffect", &AbilityController::abilityEffect);
}

// Does nothing in the base class; derived spells override it.
void Ability::Cast(bf::Transform*) {}

void Ability::SpawnEffectAt(bf::Transform* target) const {
  if (!target || !VFX) return;
  bf::GameObject* effect = bf::Instantiate(VFX, target->position(), bf::Quaternion(1, 0, 0, 0));
  // With no area, a ring in the effect keeps the radius from its template.
  if (!effect || areaRadius() <= 0) return;
  if (auto* ring = effect->GetComponentInChildren<SpellRing>()) ring->radius = areaRadius();
}

void AbilityController::CastSpell(bf::Transform* target) {
  // An empty slot makes this a no-op.
  if (spell) spell->Cast(target);
}
