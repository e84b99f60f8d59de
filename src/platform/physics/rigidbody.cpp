/*
 * Gives game code control of a body in the physics world and reads the component's settings from
 * JSON. While the component is enabled, entry_ points at the world's record and velocities are
 * read from and written to the Bullet body. Otherwise the component's own velocity fields stand
 * in, and the world copies them into the body on enabling and back on disabling. Forces and
 * torques need a live body and are dropped without one.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace bf {

// Covers a component destroyed while still in the world, which would otherwise keep a pointer to
// it. Find is used because the engine may already be gone.
Rigidbody::~Rigidbody() {
  if (entry_)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

Vector3 Rigidbody::velocity() const {
  return entry_ ? detail::FromBt(entry_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
  if (!entry_) {
    velocity_ = v;
    return;
  }
  // A kinematic body is moved by its transform, so a velocity set on it is ignored.
  if (entry_->isKinematic) return;
  entry_->body->setLinearVelocity(detail::ToBt(v));
  // Bullet does not move a sleeping body, so the new velocity would have no effect until something
  // woke it.
  entry_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return entry_ ? detail::FromBt(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  if (!entry_) {
    angularVelocity_ = w;
    return;
  }
  if (entry_->isKinematic) return;
  entry_->body->setAngularVelocity(detail::ToBt(w));
  entry_->body->activate(true);
}

// Works on the three rotation bits together and leaves the position bits alone. With 2 set,
// switching on gives 2 | 112 = 114, and switching off gives 2 again. Switching off also clears a
// single axis that was frozen by itself.
void Rigidbody::setFreezeRotation(bool on) {
  const int rotation = static_cast<int>(RigidbodyConstraints::FreezeRotation);
  const int c = static_cast<int>(constraints);
  constraints = static_cast<RigidbodyConstraints>(on ? (c | rotation) : (c & ~rotation));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // Settings changed since the last step (isKinematic, mass) count from now on.
  if (!entry_ || isKinematic) return;
  btRigidBody& body = *entry_->body;
  const btVector3 f = detail::ToBt(force);
  // Keeps the division below away from zero, since code can set the mass field to any value.
  const float m = std::max(mass, 1e-6f);
  body.activate(true);
  switch (mode) {
    // The two force modes add to Bullet's total for the next step, while the other two change the
    // velocity at once. Acceleration is multiplied by the mass because Bullet divides by it again.
    case ForceMode::Force: body.applyCentralForce(f); break;
    case ForceMode::Acceleration: body.applyCentralForce(f * m); break;
    // An impulse of 10 on a mass of 2 adds 5 to the velocity. Using the mass field lets a mass set
    // since the last step count already, and the linear factor keeps frozen axes still.
    case ForceMode::Impulse: body.setLinearVelocity(body.getLinearVelocity() + f / m * body.getLinearFactor()); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor()); break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!entry_ || isKinematic) return;
  btRigidBody& body = *entry_->body;
  const btVector3 t = detail::ToBt(torque);
  const float step = Engine::current().options().fixedStep;
  body.activate(true);
  switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    // Resistance to turning differs by axis, so there is no single mass to multiply by as in
    // AddForce. The velocity gets one fixed step's worth instead: 3 over a step of 0.02 adds 0.06
    // per call.
    case ForceMode::Acceleration: body.setAngularVelocity(body.getAngularVelocity() + t * step * body.getAngularFactor()); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor()); break;
  }
}

// While enabled, the pose comes from the Bullet body, which can differ from the transform until
// the next sync.
Vector3 Rigidbody::position() const {
  return entry_ ? detail::FromBt(entry_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
  return entry_ ? detail::FromBt(entry_->body->getWorldTransform().getRotation()) : transform().rotation();
}

// Both moves write the transform, and the world takes it over from there when it next syncs.
void Rigidbody::MovePosition(const Vector3& p) { transform().setPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform().setRotation(q); }

// Kinematic bodies and components outside the world never count as sleeping.
bool Rigidbody::IsSleeping() const { return entry_ && !entry_->isKinematic && !entry_->body->isActive(); }

void Rigidbody::WakeUp() {
  if (entry_) entry_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!entry_ || entry_->isKinematic) return;
  // Motion is cleared first, so the body does not carry on with its old velocity when it wakes.
  entry_->body->setLinearVelocity(btVector3(0, 0, 0));
  entry_->body->setAngularVelocity(btVector3(0, 0, 0));
  entry_->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace bf

// Constraints are bit flags: a name, a list of names, or the number.
template <>
struct bf::JsonCodec<bf::RigidbodyConstraints> {
  // `out` is written only at the very end, so input with an error leaves the old constraints in
  // place.
  static void Read(bf::RigidbodyConstraints& out, const bf::json& j, bf::LoadContext& ctx, const std::string& path) {
    static const std::vector<std::pair<std::string, int>> kNames = {
        {"None", 0},           {"FreezePositionX", 2},  {"FreezePositionY", 4},  {"FreezePositionZ", 8},
        {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64}, {"FreezePosition", 14},
        {"FreezeRotation", 112}, {"FreezeAll", 126}};
    auto byName = [&](const bf::json& item, const std::string& where, int& bits) {
      if (!item.is_string()) {
        ctx.Error(where, "expected a constraint name, got " + bf::JsonTypeName(item));
        return false;
      }
      for (const auto& [name, value] : kNames)
        if (name == item.get<std::string>()) {
          // Names add up by their bits: FreezePositionY with FreezeRotation gives 4 | 112 = 116,
          // and None adds nothing.
          bits |= value;
          return true;
        }
      ctx.Error(where, "unknown constraint \"" + item.get<std::string>() +
                           "\" (expected FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, FreezeRotation, "
                           "FreezeAll or None)");
      return false;
    };
    int bits = 0;
    if (j.is_number_integer()) {
      bits = j.get<int>();
      // 126 is the sum of the six axis bits. 10 passes as 2 + 8, while 3 fails because bit 1
      // belongs to no axis. Zero is valid and freezes nothing.
      if (bits < 0 || (bits & ~126) != 0) {
        ctx.Error(path, "constraint bits must be a combination of 2, 4, 8, 16, 32 and 64");
        return;
      }
    } else if (j.is_string()) {
      if (!byName(j, path, bits)) return;
    } else if (j.is_array()) {
      // The index goes into the path, so an error points at the item that caused it; the first bad
      // item ends the read.
      for (size_t i = 0; i < j.size(); ++i)
        if (!byName(j[i], path + "/" + std::to_string(i), bits)) return;
    } else {
      ctx.Error(path, "expected a constraint name or a list of names, got " + bf::JsonTypeName(j));
      return;
    }
    out = static_cast<bf::RigidbodyConstraints>(bits);
  }
};

BF_ENUM_NAMES(bf::CollisionDetectionMode, "Discrete", "Continuous");

BF_COMPONENT_NAMED(bf::Rigidbody, Rigidbody, "Rigidbody") {
  // Mass must be above zero, while both drags may be zero. These limits belong to the field
  // descriptions and do not bind code that assigns the members directly.
  t.field("mass", &bf::Rigidbody::mass, bf::Range::Above(0).AtMost(1e6))
      .field("drag", &bf::Rigidbody::drag, bf::Range::AtLeast(0).AtMost(1e6))
      .field("angularDrag", &bf::Rigidbody::angularDrag, bf::Range::AtLeast(0).AtMost(1e6))
      .field("useGravity", &bf::Rigidbody::useGravity)
      .field("isKinematic", &bf::Rigidbody::isKinematic)
      .field("constraints", &bf::Rigidbody::constraints)
      .field("collisionDetectionMode", &bf::Rigidbody::collisionDetectionMode);
}
