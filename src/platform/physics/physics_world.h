#pragma once
// The engine's physics world, over Bullet: one dynamics world per engine. Before each fixed step
// it takes the transforms of colliders and kinematic bodies (and of dynamic bodies that game code
// moved); after the step it writes the poses of dynamic bodies back into their transforms and
// then delivers the contacts. Gravity comes from project.json ("gravity", the y component) when
// an assets folder is installed, else (0, -9.81, 0).
#include <map>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace bf {

namespace detail {
struct WorldImpl;
}

class PhysicsWorld : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Physics; }
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the current engine, made on first use.
  static PhysicsWorld& Get();
  // The world of the current engine if there is one.
  static PhysicsWorld* Find();

  Vector3 gravity() const;
  void setGravity(const Vector3& g);
  bool queriesHitTriggers = true;
  // By pointer: the object its press on a collider reached, until the finger is lifted, and
  // the object the finger is over now (empty over nothing), while it is down on the world.
  std::map<int, Handle<GameObject>> pressedObjects, objectsUnderFinger;
  // Layers a world tap looks for first, before the nearest collider of any layer (0: none).
  int pickFirstLayers = 0;

  void FixedStep(float dt) override;
  // The project's gravity, when the assets folder came after the world was made.
  void SceneActivated(Scene& scene) override;

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask);
  // Pushes every transform into the world now.
  void SyncTransforms();

  // Colliders and bodies in the world (enabled, on active objects).
  size_t colliderCount() const;
  size_t bodyCount() const;

  // Called by the components as they are switched on and off.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);

  detail::WorldImpl& impl() { return *impl_; }

 private:
  std::vector<RaycastHit> Cast(const Ray& ray, float maxDistance, int layerMask, bool all);
  void TakeProjectGravity();
  std::unique_ptr<detail::WorldImpl> impl_;
  bool gravityChosen_ = false;  // by the project file or by code; either is kept
};

}  // namespace bf
