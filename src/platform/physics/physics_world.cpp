/*
 * Owns the Bullet world behind an impl object and keeps it in step with the components. Colliders
 * and rigidbodies enter and leave through Add and Remove, which link each component to a heap
 * entry by its entry_ pointer and queue changes of membership for a later sync. A fixed step
 * simulates and then delivers contacts. Queries first reject broken input, then sync, ask the impl
 * and turn its entries back into colliders.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_database.h"
#include "platform/physics/bullet_world.h"

namespace bf {

namespace {
// Bullet needs a finite ray; nothing on a battlefield is this far away.
constexpr float kLongestRay = 1.0e5f;

// False for infinities as well as for not-a-number in any component.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// The fixed step is copied once from the engine's options; without an engine the impl keeps its
// own value.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {
  if (Engine::exists()) impl_->fixedStep = Engine::current().options().fixedStep;
  TakeProjectGravity();
}

// Goes through setGravity, which marks gravity as chosen. The first source to set it therefore
// wins, and later scene activations change nothing.
void PhysicsWorld::TakeProjectGravity() {
  if (gravityChosen_) return;
  if (AssetDatabase* assets = AssetDatabase::Find()) setGravity({0, assets->project().gravity, 0});
}

void PhysicsWorld::SceneActivated(Scene&) { TakeProjectGravity(); }

// Defined here, where WorldImpl is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Engine::current().GetOrAddSystem<PhysicsWorld>(); }

// Null when there is no engine or no world yet. Code that runs during shutdown uses this, since
// Get needs an engine and would add a world.
PhysicsWorld* PhysicsWorld::Find() { return Engine::exists() ? Engine::current().GetSystem<PhysicsWorld>() : nullptr; }

Vector3 PhysicsWorld::gravity() const { return detail::FromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vector3& g) {
  // The world hands the new gravity to every body that uses gravity.
  impl_->world.setGravity(detail::ToBt(g));
  gravityChosen_ = true;
}

void PhysicsWorld::FixedStep(float dt) {
  impl_->Step(dt);
  impl_->DeliverContacts();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(true); }

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

// On a miss `hit` keeps whatever the caller had in it.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  auto hits = Cast(ray, maxDistance, layerMask, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  return Cast(ray, maxDistance, layerMask, true);
}

// Shared by both ray queries. With `all` false the list holds at most one hit, the nearest.
std::vector<RaycastHit> PhysicsWorld::Cast(const Ray& ray, float maxDistance, int layerMask, bool all) {
  std::vector<RaycastHit> out;
  // The negated comparisons below also catch not-a-number, which fails any comparison; an infinite
  // maxDistance passes and is cut down later.
  const float directionLength = glm::length(ray.direction);
  // A broken ray (not a number, no direction) finds nothing rather than upsetting Bullet.
  if (!(maxDistance > 0) || !(directionLength > 1e-12f) || !std::isfinite(directionLength) ||
      !Finite(ray.origin))
    return out;
  impl_->Sync(false);
  // Bullet's ray tests lose precision with the ray's length: reach no further than the world.
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  const btVector3 o = detail::ToBt(ray.origin);
  // Picks, axis by axis, the side of the world's box further from the origin. With x from -50 to
  // 50 and the origin at 10, the distances are 60 and 40, so -50 is taken. No point of the box is
  // further away than this corner.
  const btVector3 far((o.x() - lo.x() > hi.x() - o.x()) ? lo.x() : hi.x(), (o.y() - lo.y() > hi.y() - o.y()) ? lo.y() : hi.y(),
                      (o.z() - lo.z() > hi.z() - o.z()) ? lo.z() : hi.z());
  const float length = std::min({maxDistance, kLongestRay, (far - o).length() + 1.0f});
  const Vector3 direction = ray.direction / directionLength;
  const btVector3 from = detail::ToBt(ray.origin);
  const btVector3 to = detail::ToBt(ray.origin + direction * length);
  for (const auto& h : impl_->CastRay(from, to, layerMask, queriesHitTriggers, all)) {
    RaycastHit hit;
    // The direction has unit length, so the fraction scales straight to world units: 0.25 of a 40
    // unit ray is a distance of 10, however long the caller's direction was.
    hit.distance = h.fraction * length;
    hit.point = ray.origin + direction * hit.distance;
    // A zero normal is passed on as it is, because normalizing it would divide by zero.
    hit.normal = glm::length(h.normal) > 0 ? glm::normalize(h.normal) : h.normal;
    hit.collider = h.entry->collider;
    out.push_back(hit);
  }
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask) {
  std::vector<Collider*> out;
  if (!Finite(center) || std::isnan(radius)) return out;
  impl_->Sync(false);
  // A zero or negative radius becomes a tiny sphere and an infinite one is cut to the longest ray.
  // Not-a-number was turned away above, as clamp would let it through.
  btSphereShape sphere(std::clamp(radius, 1e-4f, kLongestRay));
  for (detail::ColliderEntry* e :
       impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), detail::ToBt(center)), layerMask,
                      queriesHitTriggers))
    out.push_back(e->collider);
  return out;
}

void PhysicsWorld::Add(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<detail::ColliderEntry>();
  e->collider = &c;
  e->transform = &c.transform();
  e->handle = &c;
  // The slot is the entry's index in the list, which lets Remove find it without a search.
  e->slot = impl_->colliders.size();
  c.entry_ = e.get();
  c.transform().WatchWorldScale();
  // Taken before the move below empties `e`; the entry itself stays at the same address.
  detail::ColliderEntry& added = *e;
  impl_->colliders.push_back(std::move(e));
  impl_->QueueMembership(added);
}

void PhysicsWorld::Remove(Collider& c) {
  detail::ColliderEntry* e = c.entry_;
  if (!e) return;
  impl_->DetachCollider(*e);
  impl_->SetBody(*e, nullptr);
  impl_->Unqueue(*e);
  impl_->ForgetPairsOf(&c);
  c.entry_ = nullptr;
  auto& list = impl_->colliders;
  const size_t slot = e->slot;
  // The last entry fills the gap: removing slot 1 of five moves the entry of slot 4 to slot 1, and
  // its slot number is corrected to match. The removed entry is freed by pop_back, so everything
  // that refers to it must be undone above.
  std::swap(list[slot], list.back());
  list[slot]->slot = slot;
  list.pop_back();
  impl_->membershipDirty = true;
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.entry_) return;
  auto b = std::make_unique<detail::BodyEntry>();
  b->rb = &rb;
  b->slot = impl_->bodies.size();
  b->compound = std::make_unique<btCompoundShape>();
  // A mass of 1 and an empty compound just get the body built; ApplySettings below brings in the
  // component's settings.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get());
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b.get());
  b->body->setUserIndex(static_cast<int>(detail::EntryKind::Body));
  const btTransform pose(detail::ToBt(rb.transform().rotation()), detail::ToBt(rb.transform().position()));
  b->body->setWorldTransform(pose);
  // Bullet keeps this pose apart from the world transform, so both must start at the object's
  // place.
  b->body->setInterpolationWorldTransform(pose);
  b->pulledPosition = rb.transform().position();
  b->pulledRotation = rb.transform().rotation();
  impl_->ApplySettings(*b);
  if (!rb.isKinematic) {
    // The velocities that Remove saved, or that were set while the component was off, carry over
    // into the new body.
    b->body->setLinearVelocity(detail::ToBt(rb.velocity_));
    b->body->setAngularVelocity(detail::ToBt(rb.angularVelocity_));
  }
  rb.entry_ = b.get();
  impl_->bodies.push_back(std::move(b));
  impl_->membershipDirty = true;
  // The colliders on its object and below may move with it from now on.
  impl_->QueueColliderSubtree(rb.gameObject());
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  detail::BodyEntry* b = rb.entry_;
  if (!b) return;
  // Saved while the body still exists, so that switching the component off and on keeps its
  // motion.
  rb.velocity_ = detail::FromBt(b->body->getLinearVelocity());
  rb.angularVelocity_ = detail::FromBt(b->body->getAngularVelocity());
  // Its colliders become static (or join another body) at the next sync. They leave Bullet's
  // world in their order in the list of colliders.
  std::vector<detail::ColliderEntry*> riders = b->riders;
  std::sort(riders.begin(), riders.end(), [](const auto* x, const auto* y) { return x->slot < y->slot; });
  for (detail::ColliderEntry* e : riders) {
    impl_->DetachCollider(*e);
    impl_->SetBody(*e, nullptr);
    e->solidInBody = false;
    impl_->QueueMembership(*e);
  }
  impl_->RemoveBodyFromWorld(*b);
  rb.entry_ = nullptr;
  auto& list = impl_->bodies;
  const size_t slot = b->slot;
  std::swap(list[slot], list.back());
  list[slot]->slot = slot;
  list.pop_back();
  impl_->membershipDirty = true;
}

}  // namespace bf
