/*
 * Launches a pooled arrow and hands it back after its flight time. The velocity is cleared on
 * enabling, so the launch force must come after that.
 */
#include "battle/arrow.h"

#include "battle/unit_body.h"
#include "frame/object_pools_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/game_object.h"

BF_COMPONENT(Arrow) { t.field("poolName", &Arrow::poolName); }

// Each hand-out starts from rest, whatever the previous flight left behind.
void Arrow::OnEnable() { unit_body::SetVelocity(gameObject(), bf::Vector3(0, 0, 0)); }

void Arrow::AddForceToArrow(const bf::Vector3& force, const std::string& poolToReturnTo) {
  // Stored first, as the coroutine reads it only when the wait ends.
  poolName = poolToReturnTo;
  unit_body::AddForce(gameObject(), force);
  StartCoroutine(returnToPool(kFlightSeconds));
}

bf::Routine Arrow::returnToPool(float time) {
  co_await bf::WaitForSeconds{time};
  // The manager may be gone by then.
  if (ObjectPoolsManager::Instance) ObjectPoolsManager::Instance->ReleaseObject(poolName, &gameObject());
}
