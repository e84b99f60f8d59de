/*
 * Holds the shot for a fixed delay in a coroutine, then releases its body, plays the effect and
 * pushes it once.
 */
#include "screens/cannon_projectile.h"

#include "platform/assets/registry.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr float kFireDelaySeconds = 4.0f;

}  // namespace

void CannonProjectile::Start() { StartCoroutine(FireAfterDelay()); }

bf::Routine CannonProjectile::FireAfterDelay() {
  co_await bf::WaitForSeconds{kFireDelaySeconds};
  auto* body = GetComponent<bf::Rigidbody>();
  // Comes before AddForce, because a kinematic body does not respond to forces. Without a body the
  // effect still plays.
  if (body) body->isKinematic = false;
  if (fireParticle) fireParticle->Play();
  if (body) body->AddForce(transform().forward() * fireSpeed);
}

BF_COMPONENT(CannonProjectile) {
  t.field("fireSpeed", &CannonProjectile::fireSpeed, bf::Range::Above(0).AtMost(1000));
  t.field("fireParticle", &CannonProjectile::fireParticle);
}
