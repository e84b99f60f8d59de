/*
 * Cast shows the effect at once and leaves the harm to a coroutine, which waits and then strikes
 * around the caster's current target, not the transform given to Cast.
 */
#include "battle/spells/damage_nearby_enemies.h"

#include "battle/enemy.h"
#include "battle/unit_body.h"
#include "battle/unit_sounds.h"
#include "platform/assets/registry.h"
#include "platform/core/transform.h"

BF_COMPONENT(DamageNearbyEnemies) {
  t.inherits<Ability>();
  t.field("radius", &DamageNearbyEnemies::radius, bf::Range::Above(0).AtMost(1000));
  t.field("damageAmount", &DamageNearbyEnemies::damageAmount);
  t.field("effectDelay", &DamageNearbyEnemies::effectDelay);
}

void DamageNearbyEnemies::Start() { player.reset(GetComponent<Player>()); }

void DamageNearbyEnemies::Cast(bf::Transform* target) {
  SpawnEffectAt(target);
  StartCoroutine(DealDamage());
}

bf::Routine DamageNearbyEnemies::DealDamage() {
  unit_sounds::PlayHeroSound("Destroyer");
  co_await bf::WaitForSeconds{effectDelay};
  // Tested after the wait because the target can vanish meanwhile; the cast then harms nobody.
  if (!player || !player->currentTarget) co_return;
  const bf::Vector3 center = player->currentTarget->transform().position();
  // An enemy with several colliders in the sphere is harmed once for each.
  for (bf::GameObject* hit : unit_body::OverlapSphere(center, radius)) {
    if (!hit->CompareTag("Enemy")) continue;
    if (Enemy* enemy = hit->GetComponent<Enemy>()) enemy->DealtDamage(damageAmount);
  }
}
