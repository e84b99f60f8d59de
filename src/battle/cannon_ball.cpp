#include "battle/cannon_ball.h"

#include "battle/character.h"
#include "battle/unit_body.h"
#include "battle/unit_sounds.h"
#include "frame/object_pools_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

BF_COMPONENT(CannonBall) {
  t.field("rb", &CannonBall::rb);
  t.field("explosionEffect", &CannonBall::explosionEffect);
  t.field("damageAmount", &CannonBall::damageAmount);
  t.field("damageRadius", &CannonBall::damageRadius, bf::Range::Above(0).AtMost(1000));
  t.field("poolName", &CannonBall::poolName);
}

void CannonBall::OnEnable() {
  exploded = false;
  unit_body::SetVelocity(gameObject(), bf::Vector3(0, 0, 0));
}

// Every contact is heard; only the first one with the ground explodes. A unit with several
// colliders in the blast is hit once per collider; the dead have theirs switched off.
void CannonBall::OnTriggerEnter(bf::Collider& other) {
  unit_sounds::PlayCannonSound("Cannon Explosion");
  if (exploded || !unit_body::ColliderObject(other).CompareTag("Ground")) return;
  const bf::Vector3 at = transform().position();
  if (explosionEffect) bf::Instantiate(explosionEffect, at, bf::Quaternion(1, 0, 0, 0));
  for (bf::GameObject* hit : unit_body::OverlapSphere(at, damageRadius)) {
    bf::Debug::Log(hit->name);
    if (!hit->CompareTag("Enemy")) continue;
    if (Character* unit = hit->GetComponent<Character>()) {
      unit->DealtDamage(damageAmount);
      // Only the look is thrown: the unit itself stays where the battle put it.
      if (unit->reactions) unit->reactions->KnockBackFrom(at);
    }
  }
  exploded = true;
  StartCoroutine(ReturnToPool());
}

bf::Routine CannonBall::ReturnToPool() {
  co_await bf::WaitForSeconds{kReturnDelay};
  if (ObjectPoolsManager::Instance) ObjectPoolsManager::Instance->ReleaseObject(poolName, &gameObject());
}
