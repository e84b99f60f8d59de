#pragma once
// Colliders: the shapes an object has in the physics world. A collider moves with the rigidbody
// on its object or on the nearest parent (its attachedRigidbody); without one it is static, but
// it still follows its object's transform (position, rotation and the scale of the whole
// hierarchy). Only an enabled collider on an active object is in the world: switching it off, or
// deactivating its object, takes it out at once.
//
// A trigger collider is touched but never pushes: the components of both objects get
// OnTriggerEnter/Stay/Exit when at least one of the two colliders moves with a rigidbody (kinematic
// or not). Two solid colliders give OnCollisionEnter/Stay/Exit when at least one of them moves with
// a non-kinematic rigidbody. A collider taken out of the world while touching sends no exit.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/physics/collision.h"

class btCollisionShape;

namespace bf {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderEntry;
struct WorldImpl;
}

// The numbers a collider's shape is built from; the world rebuilds the shape when they change.
struct ShapeKey {
  std::array<float, 4> values{0, 0, 0, 0};
  bool operator==(const ShapeKey&) const = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center{0, 0, 0};  // in the object's local space

  // The rigidbody this collider moves with, or null when it is static.
  Rigidbody* attachedRigidbody() const;
  // The world box around the collider; empty (size 0 at the object's position) while it is off.
  Bounds bounds() const;

  ~Collider() override;
  void OnEnable() final;
  void OnDisable() final;
  // Another parent may give it another rigidbody or scale.
  void OnTransformParentChanged() final;

  // For the physics backend: a new shape at the given world scale, owned by the caller, and
  // the values it depends on. A collider that cannot be built (bad mesh data) returns null.
  virtual btCollisionShape* CreateShape(const Vector3& lossyScale) const = 0;
  virtual ShapeKey shapeKey() const = 0;
  // False for shapes that can only stand still or follow their transform (triangle meshes).
  virtual bool canJoinRigidbody() const { return true; }
  // Why CreateShape gave nothing, for the log.
  virtual std::string ShapeProblem() const { return ""; }

  detail::ColliderEntry* physicsEntry() const { return entry_; }

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace bf
