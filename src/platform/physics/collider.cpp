/*
 * Ties a collider's life to the physics world and registers the collider types with their loadable
 * fields. Enabling adds the collider to the world. Disabling removes it, as does destruction if it
 * still has an entry. A parent change only queues it. In between, attachedRigidbody and bounds
 * answer from that entry, with a fallback for a collider that has none yet.
 */
#include "platform/physics/collider.h"

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/physics_world.h"

namespace bf {

// By now the derived part is gone, so Remove must not reach CreateShape or shapeKey through this
// collider.
Collider::~Collider() {
  if (entry_)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Collider::OnTransformParentChanged() {
  if (entry_)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().QueueMembership(*entry_);
}

// A built entry is the whole answer, and a null body there means static. Otherwise the walk starts
// at the collider's own object and the nearest rigidbody not about to be destroyed wins.
Rigidbody* Collider::attachedRigidbody() const {
  if (entry_ && entry_->built) return entry_->body ? entry_->body->rb : nullptr;
  // Not synced yet (or out of the world): the rigidbody it would move with.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->destroyPending()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  // Without a shape the box sits at the object's position, with center left out.
  if (!entry_ || !entry_->shape) return Bounds(transform().position(), Vector3(0));
  btVector3 lo, hi;
  entry_->shape->getAabb(detail::ColliderWorldPose(*this), lo, hi);
  Bounds b;
  b.SetMinMax(detail::FromBt(lo), detail::FromBt(hi));
  return b;
}

}  // namespace bf

// The shared fields; Collider itself is abstract, so it is registered without a factory.
BF_RECORD_NAMED(bf::Collider, Collider, "Collider") {
  t.field("isTrigger", &bf::Collider::isTrigger).field("center", &bf::Collider::center);
}

BF_COMPONENT_NAMED(bf::BoxCollider, BoxCollider, "BoxCollider") {
  t.inherits<bf::Collider>().field("size", &bf::BoxCollider::size, bf::Range::AtLeast(0).AtMost(1e4));
}

BF_COMPONENT_NAMED(bf::SphereCollider, SphereCollider, "SphereCollider") {
  t.inherits<bf::Collider>().field("radius", &bf::SphereCollider::radius, bf::Range::Above(0).AtMost(1000));
}

BF_ENUM_NAMES(bf::CapsuleCollider::Direction, "X", "Y", "Z");

// A height of 0 may pass, since a short capsule is a sphere: radius 0.5 with height 0.8 is below 2
// * 0.5.
BF_COMPONENT_NAMED(bf::CapsuleCollider, CapsuleCollider, "CapsuleCollider") {
  t.inherits<bf::Collider>()
      .field("radius", &bf::CapsuleCollider::radius, bf::Range::Above(0).AtMost(1000))
      .field("height", &bf::CapsuleCollider::height, bf::Range::AtLeast(0).AtMost(1000))
      .field("direction", &bf::CapsuleCollider::direction);
}

BF_COMPONENT_NAMED(bf::MeshCollider, MeshCollider, "MeshCollider") {
  t.inherits<bf::Collider>()
      .field("vertices", &bf::MeshCollider::vertices)
      .field("triangles", &bf::MeshCollider::triangles);
  // Reports a bad index list at load, under the triangles field. An empty mesh passes here, though
  // CreateShape gives null for it.
  t.check([](const bf::MeshCollider& c, bf::LoadContext& ctx, const std::string& path) {
    if (std::string problem = c.MeshProblem(); !problem.empty()) ctx.Error(path + "/triangles", problem);
  });
}
