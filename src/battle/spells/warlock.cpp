/*
 * Each cast subtracts reduceDamageAmount from the damage of the units on the enemy list and starts
 * a routine that adds it back after spellDuration. With an amount of 5, two overlapping casts take
 * a damage of 20 to 15 and then 10, and each routine returns its own 5.
 */
#include "battle/spells/warlock.h"

#include "battle/sides.h"
#include "battle/spells/timed_modifier.h"
#include "battle/unit_sounds.h"
#include "platform/assets/registry.h"

BF_COMPONENT(Warlock) {
  t.inherits<Ability>();
  t.field("reduceDamageAmount", &Warlock::reduceDamageAmount);
  t.field("spellDuration", &Warlock::spellDuration);
}

void Warlock::Cast(bf::Transform* target) {
  SpawnEffectAt(target);
  Boostdamage();
}

void Warlock::Boostdamage() {
  unit_sounds::PlayHeroSound("Damage Booster");
  const int cast = ++_casts;
  // Enemies that join the list after this call carry no mark and keep their full damage.
  timed_modifier::ChangeEach(sides::Enemies(), effectedEnemies, cast,
                             [this](Enemy& enemy) { enemy.damage -= reduceDamageAmount; });
  StartCoroutine(ResetAbility(cast));
}

// Only this cast's reductions are taken back; units that are gone are skipped.
bf::Routine Warlock::ResetAbility(int cast) {
  co_await bf::WaitForSeconds{spellDuration};
  // The amount is read again here, so it must not change while a cast is pending, or the sum
  // returned would differ from the sum taken.
  timed_modifier::UndoCast(effectedEnemies, cast,
                           [this](Enemy& enemy) { enemy.damage += reduceDamageAmount; });
}
