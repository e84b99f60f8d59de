/*
 * Raises the damage of the deployed player units and takes the raise back after a delay. Each cast
 * has its own number, which ties its raises to the timer that undoes them, so overlapping casts
 * end independently.
 */
#include "battle/spells/boost_players_damage.h"

#include "battle/sides.h"
#include "battle/spells/timed_modifier.h"
#include "battle/unit_sounds.h"
#include "platform/assets/registry.h"

BF_COMPONENT(BoostPlayersDamage) {
  t.inherits<Ability>();
  t.field("boostAmount", &BoostPlayersDamage::boostAmount);
  t.field("spellDuration", &BoostPlayersDamage::spellDuration);
}

void BoostPlayersDamage::Cast(bf::Transform* target) {
  SpawnEffectAt(target);
  Boostdamage();
}

void BoostPlayersDamage::Boostdamage() {
  unit_sounds::PlayHeroSound("Damage Booster");
  // With boostAmount 5, two overlapping casts turn damage 10 into 20, then 15 when the first ends.
  const int cast = ++_casts;
  timed_modifier::ChangeEach(sides::Players(), boostedPlayers, cast,
                             [this](Player& player) { player.damage += boostAmount; });
  StartCoroutine(ResetAbility(cast));
}

// Only this cast's raises are taken back; units that are gone are skipped.
bf::Routine BoostPlayersDamage::ResetAbility(int cast) {
  co_await bf::WaitForSeconds{spellDuration};
  timed_modifier::UndoCast(boostedPlayers, cast,
                           [this](Player& player) { player.damage -= boostAmount; });
}
