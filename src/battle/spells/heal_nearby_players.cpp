/*
 * Cast shows the effect at its argument but heals at once around the caster's own current target;
 * without one, the sound still plays and nobody gains lives.
 */
#include "battle/spells/heal_nearby_players.h"

#include "battle/unit_body.h"
#include "battle/unit_sounds.h"
#include "platform/assets/registry.h"
#include "platform/core/transform.h"

BF_COMPONENT(HealNearbyPlayers) {
  t.inherits<Ability>();
  t.field("radius", &HealNearbyPlayers::radius, bf::Range::Above(0).AtMost(1000));
  t.field("healAmount", &HealNearbyPlayers::healAmount);
}

void HealNearbyPlayers::Start() { player.reset(GetComponent<Player>()); }

void HealNearbyPlayers::Cast(bf::Transform* target) {
  SpawnEffectAt(target);
  HealPlayers();
}

// Healing leaves the dead flag alone: a fallen unit stays fallen.
void HealNearbyPlayers::HealPlayers() {
  unit_sounds::PlayHeroSound("Healer");
  if (!player || !player->currentTarget) return;
  const bf::Vector3 center = player->currentTarget->transform().position();
  for (bf::GameObject* hit : unit_body::OverlapSphere(center, radius)) {
    if (hit->CompareTag("Enemy")) continue;
    // Added once per collider found in the sphere. When lives reach the health bar's fullLives,
    // the bar hides.
    if (Player* ally = hit->GetComponent<Player>()) ally->lives += healAmount;
  }
}
