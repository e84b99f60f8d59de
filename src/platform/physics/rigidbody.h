#pragma once
// A body moved by the physics world: gravity, velocity, forces and contacts move it, and the world
// writes its pose back into the object's transform after every fixed step. Its colliders are the
// colliders on its object and on children that have no rigidbody of their own. Setting the
// transform of a body teleports it; a kinematic body is moved only by its transform (or
// MovePosition) and pushes dynamic bodies out of its way.
//
// The body's pivot is its object's position: forces act there and it turns about it.
// Settings (mass, drag, useGravity, isKinematic, constraints, collisionDetectionMode) may be
// changed at any time and take effect at the next fixed step.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class PhysicsWorld;
namespace detail {
struct BodyEntry;
struct WorldImpl;
}

enum class ForceMode {
  Force,           // mass-scaled, over the next fixed step: velocity += force * step / mass
  Acceleration,    // over the next fixed step, ignoring mass: velocity += accel * step
  Impulse,         // at once, mass-scaled: velocity += impulse / mass
  VelocityChange,  // at once, ignoring mass: velocity += change
};

enum class CollisionDetectionMode { Discrete, Continuous };

// Bit flags; a data file names them ("FreezeRotation", or a list of names) or gives the number.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // slows linear motion: about velocity *= 1 / (1 + drag * step) per step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  Vector3 velocity() const;
  void setVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second
  void setAngularVelocity(const Vector3& w);
  bool freezeRotation() const { return HasConstraint(constraints, RigidbodyConstraints::FreezeRotation); }
  void setFreezeRotation(bool on);

  // Does nothing on a kinematic body or while the object is inactive.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // The pose the body has in the world (equal to the transform after each step).
  Vector3 position() const;
  Quaternion rotation() const;
  // Moves the body's transform there; a kinematic body gets there during the next step with the
  // velocity that takes it there, so it pushes what stands in the way.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  ~Rigidbody() override;
  void OnEnable() final;
  void OnDisable() final;

  detail::BodyEntry* physicsEntry() const { return entry_; }

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  detail::BodyEntry* entry_ = nullptr;
  // Kept while the body is out of the world (inactive object) and handed over when it enters.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
};

}  // namespace bf
