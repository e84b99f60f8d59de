/*
 * Each cast switches off the animator and agent of the enemies in a sphere around the player's
 * current target, and a routine started by that cast switches them on again after spellDuration.
 * The two halves share stunnedEnemies, where the cast number tells one cast's marks from
 * another's. The transform given to Cast only places the effect; the sphere is centred on
 * currentTarget.
 */
#include "battle/spells/stun_nearby_enemies.h"

#include "battle/spells/timed_modifier.h"
#include "battle/unit_body.h"
#include "battle/unit_sounds.h"
#include "platform/assets/registry.h"
#include "platform/core/transform.h"

BF_COMPONENT(StunNearbyEnemies) {
  t.inherits<Ability>();
  t.field("radius", &StunNearbyEnemies::radius, bf::Range::Above(0).AtMost(1000));
  t.field("spellDuration", &StunNearbyEnemies::spellDuration);
}

void StunNearbyEnemies::Start() { player.reset(GetComponent<Player>()); }

void StunNearbyEnemies::Cast(bf::Transform* target) {
  SpawnEffectAt(target);
  StunEnemies();
}

void StunNearbyEnemies::StunEnemies() {
  unit_sounds::PlayHeroSound("Stunner");
  // The number is taken even when there is no target; the routine then finds no marks under it and
  // undoes nothing.
  const int cast = ++_casts;
  if (player && player->currentTarget) {
    const bf::Vector3 center = player->currentTarget->transform().position();
    for (bf::GameObject* hit : unit_body::OverlapSphere(center, radius)) {
      if (!hit->CompareTag("Enemy")) continue;
      Enemy* enemy = hit->GetComponent<Enemy>();
      if (!enemy) continue;
      // The mark is what leads the routine back to this enemy; without it the stun would not be
      // undone.
      stunnedEnemies.push_back({bf::Handle<Enemy>(enemy), cast});
      enemy->isStunned = true;
      if (enemy->animator) enemy->animator->setEnabled(false);
      unit_body::SetAgentEnabled(enemy->agent, false);
      unit_body::SetAgentSpeed(enemy->agent, 0);
    }
  }
  StartCoroutine(ResetEnemiesState(cast));
}

// The first cast to end releases a unit stunned by two.
bf::Routine StunNearbyEnemies::ResetEnemiesState(int cast) {
  co_await bf::WaitForSeconds{spellDuration};
  timed_modifier::UndoCast(stunnedEnemies, cast, [](Enemy& enemy) {
    enemy.isStunned = false;
    if (enemy.animator) enemy.animator->setEnabled(true);
    unit_body::SetAgentEnabled(enemy.agent, true);
    unit_body::SetAgentSpeed(enemy.agent, kReleasedSpeed);
  });
}
