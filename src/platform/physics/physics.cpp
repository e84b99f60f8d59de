#include "platform/physics/physics.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace bf {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::setGravity(const Vector3& g) { PhysicsWorld::Get().setGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  return PhysicsWorld::Get().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return PhysicsWorld::Get().Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
  return PhysicsWorld::Get().RaycastAll(Ray{origin, direction}, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  return PhysicsWorld::Get().RaycastAll(ray, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask) {
  return !OverlapSphere(center, radius, layerMask).empty();
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

GameObject* PhysicsPick(const Vector2& screenPoint) {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit)) return nullptr;
  Handle<GameObject> picked(&hit.collider->gameObject());
  std::vector<Handle<Component>> listeners;
  for (const auto& c : picked->components()) listeners.emplace_back(c.get());
  for (const Handle<Component>& h : listeners) {
    Component* c = h.get();
    if (c && c->isActiveAndEnabled() && !c->destroyPending()) c->OnPointerDown();
  }
  return picked.get();
}

}  // namespace bf
