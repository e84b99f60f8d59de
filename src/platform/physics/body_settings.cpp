// How a rigidbody's settings become a Bullet body's: mass, gravity, drag, frozen axes,
// continuous detection, and the collision groups it joins the world with.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_world.h"

namespace bf::detail {

namespace {

// Bullet counts damping as the fraction of velocity lost per second; our drag is per step.
float DampingFor(float drag, float step) {
  // Without drag nothing is lost; a step of zero, which the division below could not take, gives
  // no damping either.
  if (drag <= 0 || step <= 0) return 0;
  // Drag 1 at a step of 0.02 keeps 1 / 1.02 = 0.980 per step, 0.372 over the 50 steps of a second,
  // so the damping is 0.628.
  const float keptPerStep = 1.0f / (1.0f + drag * step);
  return std::clamp(1.0f - std::pow(keptPerStep, 1.0f / step), 0.0f, 1.0f);
}

btVector3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasConstraint(c, x) ? 0.0f : 1.0f, HasConstraint(c, y) ? 0.0f : 1.0f, HasConstraint(c, z) ? 0.0f : 1.0f};
}

}  // namespace

// Compares exactly with the copies ApplySettings took; SyncMembership takes a body that differs
// out of the world, applies its settings and adds it again.
bool WorldImpl::SettingsChanged(const BodyEntry& b) const {
  const Rigidbody& rb = *b.rb;
  return rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag || rb.useGravity != b.useGravity ||
         rb.isKinematic != b.isKinematic || rb.constraints != b.constraints || rb.collisionDetectionMode != b.ccd;
}

// Call it with the body out of the world: its collision group follows isKinematic and is chosen on
// joining. The shape must be set first, as inertia and sweep sizes are measured from it.
void WorldImpl::ApplySettings(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  b.mass = rb.mass;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.useGravity = rb.useGravity;
  b.isKinematic = rb.isKinematic;
  b.constraints = rb.constraints;
  b.ccd = rb.collisionDetectionMode;

  // Bullet takes mass zero for an immovable body, so a dynamic one keeps at least a sliver.
  const float mass = std::max(rb.mass, 1e-6f);
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (!b.solids.empty()) b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    else inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);  // no solid shape: a small ball's
    body.setMassProps(mass, inertia);
    // Forced, because setActivationState does not leave DISABLE_DEACTIVATION: a body that was
    // kinematic could otherwise never sleep.
    body.forceActivationState(ACTIVE_TAG);
  }
  // The flag keeps Bullet from giving the body the world's gravity when it is added.
  body.setFlags(rb.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
  body.setDamping(DampingFor(rb.drag, fixedStep), DampingFor(rb.angularDrag, fixedStep));
  body.setLinearFactor(FreeAxes(rb.constraints, RigidbodyConstraints::FreezePositionX,
                                RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
  body.setAngularFactor(FreeAxes(rb.constraints, RigidbodyConstraints::FreezeRotationX,
                                 RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ));
  // A frozen axis also stops the motion it already had.
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  if (rb.collisionDetectionMode == CollisionDetectionMode::Continuous && !b.solids.empty()) {
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    const float smallest = std::max(1e-3f, std::min({size.x(), size.y(), size.z()}));
    // With a smallest side of 0.2, a step longer than 0.1 is swept, by a sphere of radius 0.08.
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.4f);
  } else {
    body.setCcdMotionThreshold(0);
  }
  body.updateInertiaTensor();
}

void WorldImpl::RemoveBodyFromWorld(BodyEntry& b) {
  if (!b.inWorld) return;
  // Comes before the removal, which drops the contacts WakeTouching finds the neighbours by; a
  // sleeper resting on this body would otherwise stay hanging.
  WakeTouching(b.body.get());
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void WorldImpl::AddBodyToWorld(BodyEntry& b) {
  if (b.inWorld) return;
  const bool solid = !b.solids.empty();
  // Kinematic bodies meet static colliders too, so their triggers see the ground and walls.
  const int group = b.isKinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
  // An empty mask pairs the body with nothing, and updateAabbs skips its box for that.
  const int mask = solid ? btBroadphaseProxy::AllFilter : 0;
  world.addRigidBody(b.body.get(), group, mask);
  if (!b.useGravity) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

}  // namespace bf::detail
