#include "battle/spells/boost_players_damage.h"

#include <algorithm>

#include "battle/sides.h"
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
  const int cast = ++_casts;
  for (const auto& unit : sides::Players()) {
    Player* player = unit ? unit->GetComponent<Player>() : nullptr;
    if (!player) continue;
    boostedPlayers.push_back({bf::Handle<Player>(player), cast});
    player->damage += boostAmount;
  }
  StartCoroutine(ResetAbility(cast));
}

// Only this cast's raises are taken back; units that are gone are skipped.
bf::Routine BoostPlayersDamage::ResetAbility(int cast) {
  co_await bf::WaitForSeconds{spellDuration};
  for (const auto& mark : boostedPlayers)
    if (mark.cast == cast && mark.unit) mark.unit->damage -= boostAmount;
  std::erase_if(boostedPlayers, [cast](const auto& mark) { return mark.cast == cast; });
}
