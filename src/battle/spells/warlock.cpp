#include "battle/spells/warlock.h"

#include <algorithm>

#include "battle/sides.h"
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
  for (const auto& unit : sides::Enemies()) {
    Enemy* enemy = unit ? unit->GetComponent<Enemy>() : nullptr;
    if (!enemy) continue;
    effectedEnemies.push_back({bf::Handle<Enemy>(enemy), cast});
    enemy->damage -= reduceDamageAmount;
  }
  StartCoroutine(ResetAbility(cast));
}

bf::Routine Warlock::ResetAbility(int cast) {
  co_await bf::WaitForSeconds{spellDuration};
  for (const auto& mark : effectedEnemies)
    if (mark.cast == cast && mark.unit) mark.unit->damage += reduceDamageAmount;
  std::erase_if(effectedEnemies, [cast](const auto& mark) { return mark.cast == cast; });
}
