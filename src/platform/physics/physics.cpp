/*
 * Passes queries from game code to the engine's physics world, and turns presses, drags and lifts
 * on the screen into calls on the components of the object that was hit. The pointer state lives
 * in two maps of the world, keyed by pointer id: the object a press reached and the object now
 * under the finger. PhysicsPick sets both, PhysicsDrag moves the second along, and PhysicsRelease
 * clears the pointer from both, so a lift goes to the pressed object even after the finger has
 * left it.
 */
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

// Builds the complete overlap list just to see whether it is empty, so it costs as much as
// OverlapSphere.
bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask) {
  return !OverlapSphere(center, radius, layerMask).empty();
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

namespace {
template <class Call>
void TellEnabledComponents(GameObject& object, Call call) {
  // A handler may add, remove or destroy components: walk a copy that notices.
  std::vector<Handle<Component>> listeners;
  for (const auto& c : object.components()) listeners.emplace_back(c.get());
  for (const Handle<Component>& h : listeners) {
    Component* c = h.get();
    // Checked right before each call, because an earlier handler in this loop may have destroyed
    // or switched off this component. Components added meanwhile are not in the copy and are not
    // told.
    if (c && c->isActiveAndEnabled() && !c->destroyPending()) call(*c);
  }
}
}  // namespace

namespace {
// The object of the first collider under a screen point, seen through the main camera.
GameObject* ObjectUnder(const Vector2& screenPoint) {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Ray ray = camera->ScreenPointToRay(screenPoint);
  RaycastHit hit;
  const PhysicsWorld* world = PhysicsWorld::Find();
  const int first = world ? world->pickFirstLayers : 0;
  // With a mask of 1 << 8, a collider on layer 8 at distance 20 wins over one on layer 0 at
  // distance 5. A mask of 0 skips this cast, and a miss falls through to the plain one below.
  const bool preferred = first != 0 && Physics::Raycast(ray, hit, kInfinity, first);
  if (!preferred && !Physics::Raycast(ray, hit)) return nullptr;
  return &hit.collider->gameObject();
}
}  // namespace

GameObject* PhysicsPick(const Vector2& screenPoint, int pointerId) {
  PhysicsWorld& world = PhysicsWorld::Get();
  // An earlier press of this pointer is dropped first, so that a press on nothing leaves nothing
  // for PhysicsRelease to report.
  world.pressedObjects.erase(pointerId);
  Handle<GameObject> picked(ObjectUnder(screenPoint));
  // Stored even when empty: a later drag onto an object then differs from it and counts as
  // entering.
  world.objectsUnderFinger[pointerId] = picked;
  if (!picked) return nullptr;
  world.pressedObjects[pointerId] = picked;
  TellEnabledComponents(*picked, [](Component& c) { c.OnPointerDown(); });
  // Read through the handle again, since a handler may have destroyed the object.
  return picked.get();
}

void SetPickFirstLayers(int layerMask) {
  // Turning it off never installs a world (a scene ending while the engine goes).
  if (layerMask == 0) {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->pickFirstLayers = 0;
    return;
  }
  PhysicsWorld::Get().pickFirstLayers = layerMask;
}

GameObject* PhysicsDrag(int pointerId, const std::optional<Vector2>& screenPoint) {
  PhysicsWorld& world = PhysicsWorld::Get();
  Handle<GameObject> under(screenPoint ? ObjectUnder(*screenPoint) : nullptr);
  Handle<GameObject>& was = world.objectsUnderFinger[pointerId];
  if (was.get() == under.get()) return under.get();
  // Updated before the handlers run, so they find the map already naming the new object.
  was = under;
  if (under) TellEnabledComponents(*under, [](Component& c) { c.OnPointerDragEnter(); });
  return under.get();
}

GameObject* PhysicsRelease(int pointerId) {
  PhysicsWorld& world = PhysicsWorld::Get();
  world.objectsUnderFinger.erase(pointerId);
  auto it = world.pressedObjects.find(pointerId);
  if (it == world.pressedObjects.end()) return nullptr;
  // The handle is copied and the entry erased before the handlers run: the press is used up
  // whatever they do to the map.
  Handle<GameObject> pressed = it->second;
  world.pressedObjects.erase(it);
  if (!pressed) return nullptr;
  TellEnabledComponents(*pressed, [](Component& c) { c.OnPointerUp(); });
  return pressed.get();
}

}  // namespace bf
