#include "platform/physics/bullet_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefetch.h"

namespace bf::detail {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

btTransform ColliderWorldPose(const Collider& c) {
  const Transform& t = c.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
}

namespace {

// The first rigidbody in the world among an object's components.
BodyEntry* BodyOn(const GameObject& o) {
  for (const auto& comp : o.components())
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physicsEntry()) return rb->physicsEntry();
  return nullptr;
}

// The nearest rigidbody in the world on the collider's object or above it.
BodyEntry* OwningBody(const Collider& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (BodyEntry* b = BodyOn(t->gameObject())) return b;
  return nullptr;
}

Vector3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// A pass over every collider reads each one's entry and collider (and transform), each in memory
// of its own: those a few places ahead are asked for early, the collider and transform once the
// entry that names them is at hand. Only the entry's front is asked for (the fields before
// `slot`), where what the passes read lies.
constexpr size_t kEntriesAhead = 12, kCollidersAhead = 6;
constexpr size_t kEntryFrontBytes = 80;

// Always inlined, as Prefetch is.
[[gnu::always_inline]] inline void PrefetchAhead(const std::vector<std::unique_ptr<ColliderEntry>>& list, size_t i,
                                                 bool transforms) {
  if (i + kEntriesAhead < list.size()) Prefetch(list[i + kEntriesAhead].get(), kEntryFrontBytes);
  if (i + kCollidersAhead < list.size()) {
    const ColliderEntry& e = *list[i + kCollidersAhead];
    // A capsule's or box's size lies just past the collider's own fields.
    Prefetch(e.collider, sizeof(Collider) + 16);
    if (transforms) Prefetch(e.transform, sizeof(Transform));
  }
}

}  // namespace

void DynamicsWorld::updateAabbs() {
  // A collider on no body is static in Bullet: only PushPose moves it, and PushPose updates its
  // box. Working out every standing unit's box again at each step was a tenth of a battle.
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->getUserIndex() == static_cast<int>(EntryKind::Collider) && o->isStaticObject()) continue;
    // A body with no solid shape pairs with nothing (its filter mask is empty) and no ray or
    // overlap can hit its empty shape: where its box stands does not matter.
    if (o->getBroadphaseHandle() && o->getBroadphaseHandle()->m_collisionFilterMask == 0) continue;
    if (getForceUpdateAllAabbs() || o->isActive()) updateSingleAabb(o);
  }
}

WorldImpl::WorldImpl() {
  // A box that moves is stretched ahead of its motion by its own size, so a walking unit's
  // capsule is found a new place in the tree only every few steps, not at each one.
  broadphase.setVelocityPrediction(2.0f);
  world.setGravity(btVector3(0, -9.81f, 0));
}

WorldImpl::~WorldImpl() {
  for (auto& e : colliders) {
    if (Collider* c = e->handle.get()) c->entry_ = nullptr;
    DetachCollider(*e);
  }
  for (auto& b : bodies) {
    if (Rigidbody* rb = b->rb; rb && b->body) rb->entry_ = nullptr;
    RemoveBodyFromWorld(*b);
  }
  colliders.clear();
  bodies.clear();
}

void WorldImpl::Sync(bool force, bool forStep) {
  if (!Engine::exists()) return;
  Engine& engine = Engine::current();
  if (!force && !membershipDirty && !staticPosesBehind && engine.frameCount() == syncedFrame &&
      engine.fixedStepCount() == syncedFixedStep)
    return;
  SyncMembership();
  SyncPoses(forStep);
  syncedFrame = engine.frameCount();
  syncedFixedStep = engine.fixedStepCount();
}

void WorldImpl::QueueMembership(ColliderEntry& e) {
  membershipDirty = true;
  if (e.queued) return;
  e.queued = true;
  e.queueIndex = static_cast<uint32_t>(membershipQueue.size());
  membershipQueue.push_back(&e);
}

void WorldImpl::Unqueue(ColliderEntry& e) {
  if (!e.queued) return;
  membershipQueue[e.queueIndex] = nullptr;
  e.queued = false;
}

void WorldImpl::QueueColliderSubtree(GameObject& object) {
  for (const auto& comp : object.components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physicsEntry()) QueueMembership(*c->physicsEntry());
  for (Transform* child : object.transform().children()) QueueColliderSubtree(child->gameObject());
}

bool WorldImpl::ShapeChanged(ColliderEntry& e) {
  const Collider& c = *e.collider;
  if (!e.built || c.isTrigger != e.trigger) return true;
  if (const uint64_t rescales = Transform::watchedRescales(); rescales != e.scaleStamp) {
    const Transform& t = *e.transform;
    if (const uint32_t changes = t.worldChanges(); changes != e.scaleChanges) {
      if (AbsScale(t) != e.scale) return true;
      e.scaleChanges = changes;
    }
    e.scaleStamp = rescales;
  }
  return !(c.shapeKey() == e.key);
}

void WorldImpl::SetBody(ColliderEntry& e, BodyEntry* body) {
  if (e.body == body) return;
  if (e.body) {
    auto& r = e.body->riders;
    r.erase(std::remove(r.begin(), r.end(), &e), r.end());
  }
  e.body = body;
  if (body) body->riders.push_back(&e);
}

void WorldImpl::SyncMembership() {
  // A new body can only come to queued colliders; a new shape or kind (a rescale, another size
  // or isTrigger) to any, found by a quick look at each. They are taken in their order in the
  // list of colliders: the order they enter Bullet's world in is the order Bullet meets them in.
  for (size_t i = 0; i < colliders.size(); ++i) {
    PrefetchAhead(colliders, i, false);
    ColliderEntry& e = *colliders[i];
    if (!e.queued && ShapeChanged(e)) QueueMembership(e);
  }
  std::vector<ColliderEntry*> queue = std::move(membershipQueue);
  membershipQueue.clear();
  std::erase(queue, nullptr);
  for (ColliderEntry* e : queue) e->queued = false;
  std::sort(queue.begin(), queue.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->slot < b->slot; });
  for (ColliderEntry* queued : queue) {
    ColliderEntry& e = *queued;
    Collider* c = e.handle.get();
    if (!c) continue;
    BodyEntry* want = bodies.empty() ? nullptr : OwningBody(*c);
    const bool solid = want && !c->isTrigger && c->canJoinRigidbody();
    const Transform& t = c->transform();
    const uint32_t changes = t.worldChanges();
    const Vector3 scale = AbsScale(t);
    e.scaleChanges = changes;
    e.scaleStamp = Transform::watchedRescales();
    const ShapeKey key = c->shapeKey();
    if (e.built && e.body == want && e.solidInBody == solid && e.trigger == c->isTrigger && e.key == key &&
        e.scale == scale)
      continue;
    DetachCollider(e);
    SetBody(e, want);
    e.solidInBody = solid;
    e.trigger = c->isTrigger;
    e.key = key;
    e.scale = scale;
    e.shape.reset(c->CreateShape(scale));
    if (!e.shape)
      if (std::string problem = c->ShapeProblem(); !problem.empty())
        Debug::Log("collider on \"" + c->name() + "\" is left out of the physics world: " + problem);
    if (want && !c->isTrigger && !c->canJoinRigidbody() && !want->isKinematic && !e.warnedMeshOnBody) {
      e.warnedMeshOnBody = true;
      Debug::Log("MeshCollider on \"" + c->name() +
                 "\" cannot move with a non-kinematic rigidbody; it follows the transform instead");
    }
    AttachCollider(e);
  }
  for (auto& b : bodies) {
    if (b->compoundDirty) {
      RebuildCompound(*b);
    } else if (SettingsChanged(*b)) {
      RemoveBodyFromWorld(*b);
      ApplySettings(*b);
    }
    if (!b->inWorld) AddBodyToWorld(*b);
  }
  membershipDirty = false;
}

void WorldImpl::WakeTouching(const btCollisionObject* object) {
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getBody0() == object) const_cast<btCollisionObject*>(m->getBody1())->activate(true);
    else if (m->getBody1() == object) const_cast<btCollisionObject*>(m->getBody0())->activate(true);
  }
}

void WorldImpl::DetachCollider(ColliderEntry& e) {
  if (e.object) {
    WakeTouching(e.object.get());
    if (e.body && e.body->body) {
      e.body->body->setIgnoreCollisionCheck(e.object.get(), false);
      e.object->setIgnoreCollisionCheck(e.body->body.get(), false);
    }
    world.removeCollisionObject(e.object.get());
    e.object.reset();
  }
  if (e.solidInBody && e.body) {
    auto& s = e.body->solids;
    s.erase(std::remove(s.begin(), s.end(), &e), s.end());
    // At once: the body must not point at this shape once the entry lets it go. The body stays
    // out of the world until the next sync.
    RebuildCompound(*e.body);
  }
  e.built = false;
}

void WorldImpl::AttachCollider(ColliderEntry& e) {
  e.built = true;
  if (!e.shape) return;  // nothing that can be built: the collider stays out of the world
  e.shape->setUserPointer(&e);
  if (e.solidInBody) {
    e.body->solids.push_back(&e);
    e.body->compoundDirty = true;
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(e.shape.get());
  object->setUserPointer(&e);
  object->setUserIndex(static_cast<int>(EntryKind::Collider));
  int flags = object->getCollisionFlags();
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  const btTransform pose = ColliderWorldPose(*e.collider);
  object->setWorldTransform(pose);
  object->setInterpolationWorldTransform(pose);
  e.pushedPosition = FromBt(pose.getOrigin());
  e.pushedRotation = FromBt(pose.getRotation());
  e.poseCurrent = false;
  if (e.body) {
    // It rides along with a body: it must meet static colliders too, but never its own body.
    object->setActivationState(DISABLE_DEACTIVATION);
    object->setIgnoreCollisionCheck(e.body->body.get(), true);
    e.body->body->setIgnoreCollisionCheck(object.get(), true);
    world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  } else {
    world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  e.object = std::move(object);
}

namespace {
bool AtPivot(const ColliderEntry& e) {
  return glm::all(glm::lessThan(glm::abs(e.childPosition), Vector3(1e-5f))) &&
         std::fabs(glm::dot(e.childRotation, Quaternion(1, 0, 0, 0))) > 1.0f - 1e-7f;
}
}  // namespace

void WorldImpl::RebuildCompound(BodyEntry& b) {
  RemoveBodyFromWorld(b);
  auto compound = std::make_unique<btCompoundShape>();
  const Transform& bt = b.rb->transform();
  const Quaternion inverseRotation = glm::inverse(bt.rotation());
  const Vector3 bodyPosition = bt.position();
  for (ColliderEntry* e : b.solids) {
    const Transform& ct = e->collider->transform();
    e->childPosition = inverseRotation * (ct.TransformPoint(e->collider->center) - bodyPosition);
    e->childRotation = glm::normalize(inverseRotation * ct.rotation());
    compound->addChildShape(btTransform(ToBt(e->childRotation), ToBt(e->childPosition)), e->shape.get());
  }
  b.leaf = b.solids.size() == 1 && AtPivot(*b.solids.front());
  b.body->setCollisionShape(b.leaf ? b.solids.front()->shape.get() : compound.get());
  b.compound = std::move(compound);
  b.compoundDirty = false;
  ApplySettings(b);
}

void WorldImpl::SyncPoses(bool forStep) {
  for (auto& owned : bodies) {
    BodyEntry& b = *owned;
    const Transform& t = b.rb->transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    btRigidBody& body = *b.body;
    bool moved = false;
    if (b.isKinematic) {
      // Bullet works out the velocity from the pose at the last step, so the body pushes.
      const btTransform target(ToBt(q), ToBt(p));
      if (!(body.getWorldTransform() == target)) {
        body.setWorldTransform(target);
        moved = true;
      }
    } else if (p != b.pulledPosition || q != b.pulledRotation) {
      const btTransform target(ToBt(q), ToBt(p));
      body.setWorldTransform(target);
      body.setInterpolationWorldTransform(target);
      body.activate(true);
      b.pulledPosition = p;
      b.pulledRotation = q;
      moved = true;
    }
    if (b.compound && !b.solids.empty()) {
      const Quaternion inverseRotation = glm::inverse(q);
      bool childMoved = false;
      for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry& e = *b.solids[i];
        const Transform& ct = e.collider->transform();
        const Vector3 cp = inverseRotation * (ct.TransformPoint(e.collider->center) - p);
        const Quaternion cq = glm::normalize(inverseRotation * ct.rotation());
        if (glm::all(glm::lessThan(glm::abs(cp - e.childPosition), Vector3(1e-5f))) &&
            std::fabs(glm::dot(cq, e.childRotation)) > 1.0f - 1e-7f)
          continue;
        e.childPosition = cp;
        e.childRotation = cq;
        b.compound->updateChildTransform(static_cast<int>(i), btTransform(ToBt(cq), ToBt(cp)), false);
        childMoved = true;
        // A plain shape that left the pivot (or a child that came to it) needs the other form.
        if (b.leaf || (b.solids.size() == 1 && AtPivot(e))) {
          b.compoundDirty = true;
          membershipDirty = true;
        }
      }
      if (childMoved) {
        b.compound->recalculateLocalAabb();
        moved = true;
      }
    }
    if (moved && b.inWorld) world.updateSingleAabb(&body);
  }
  // Colliders that ride along with a body first: with the bodies they make the region where a
  // static collider can meet something this step.
  MovingRegion region;
  for (auto& owned : bodies)
    // A body with no solid shape meets nothing (its own triggers ride along below).
    if (owned->inWorld && !owned->solids.empty()) region.Add(*owned->body, owned->body->getLinearVelocity(), fixedStep);
  for (auto& owned : colliders) {
    ColliderEntry& e = *owned;
    if (!e.object || !e.body) continue;
    const Transform& t = *e.transform;
    if (const uint32_t changes = t.worldChanges(); !PoseKnown(e, changes)) {
      PushPose(e);
      MarkPoseCurrent(e, changes);
    }
    region.Add(*e.object, e.body->body->getLinearVelocity(), fixedStep);
  }
  bool behind = false;
  for (size_t i = 0; i < colliders.size(); ++i) {
    PrefetchAhead(colliders, i, true);
    ColliderEntry& e = *colliders[i];
    if (!e.object || e.body) continue;
    // Most colliders stand where they stood: their transforms tell so without a pose.
    const Transform& t = *e.transform;
    const uint32_t changes = t.worldChanges();
    if (PoseKnown(e, changes)) continue;
    // Nothing moves under physics in this step, so no contact can involve it: it waits for the
    // next query without its pose even being worked out (units walking while only arrows fly).
    if (forStep && !region.any) {
      behind = true;
      continue;
    }
    const btTransform pose = ColliderWorldPose(*e.collider);
    if (FromBt(pose.getOrigin()) == e.pushedPosition && FromBt(pose.getRotation()) == e.pushedRotation) {
      MarkPoseCurrent(e, changes);
      continue;
    }
    if (forStep && !region.Reaches(e, pose)) {
      behind = true;
      continue;
    }
    PushPose(e, pose);
    MarkPoseCurrent(e, changes);
  }
  staticPosesBehind = behind;
}

bool WorldImpl::PoseKnown(const ColliderEntry& e, uint32_t changes) const {
  return e.poseCurrent && e.poseChanges == changes && e.poseCenter == e.collider->center;
}

void WorldImpl::MarkPoseCurrent(ColliderEntry& e, uint32_t changes) {
  e.poseCurrent = true;
  e.poseChanges = changes;
  e.poseCenter = e.collider->center;
}

void WorldImpl::PushPose(ColliderEntry& e) { PushPose(e, ColliderWorldPose(*e.collider)); }

void WorldImpl::PushPose(ColliderEntry& e, const btTransform& pose) {
  const Vector3 p = FromBt(pose.getOrigin());
  const Quaternion q = FromBt(pose.getRotation());
  if (p == e.pushedPosition && q == e.pushedRotation) return;
  e.object->setWorldTransform(pose);
  e.pushedPosition = p;
  e.pushedRotation = q;
  world.updateSingleAabb(e.object.get());
}

void WorldImpl::MovingRegion::Add(const btCollisionObject& o, const btVector3& velocity, float dt) {
  if (!o.getBroadphaseHandle() || !o.getCollisionShape()) return;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  // Where the step may take it, with room to spare for turning and continuous sweeps.
  const btVector3 reach = velocity.absolute() * btScalar(std::max(dt, 0.0f)) + btVector3(kSlack, kSlack, kSlack);
  lo -= reach;
  hi += reach;
  if (!any) {
    min = lo;
    max = hi;
    any = true;
  } else {
    min.setMin(lo);
    max.setMax(hi);
  }
}

bool WorldImpl::MovingRegion::Reaches(const ColliderEntry& e, const btTransform& pose) const {
  if (!any) return false;
  // Where Bullet has it (a contact there must end) and where it now stands.
  const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
  if (proxy && TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, min, max)) return true;
  btVector3 lo, hi;
  e.object->getCollisionShape()->getAabb(pose, lo, hi);
  return TestAabbAgainstAabb2(lo, hi, min, max);
}

void WorldImpl::Step(float dt) {
  fixedStep = dt;
  Sync(true, true);
  for (auto& b : bodies) {
    btRigidBody& body = *b->body;
    if (b->isKinematic) {
      btVector3 linear, angular;
      btTransformUtil::calculateVelocity(body.getInterpolationWorldTransform(), body.getWorldTransform(), dt, linear,
                                         angular);
      b->velocityBeforeStep = FromBt(linear);
    } else {
      b->velocityBeforeStep = FromBt(body.getLinearVelocity());
      // The gyroscopic term of a body that does not turn is exactly zero: Bullet need not work
      // it out (a flying arrow's step was a twentieth cheaper without it).
      const int flags = body.getFlags();
      const bool turning = !body.getAngularVelocity().isZero();
      body.setFlags(turning ? flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                            : flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
  }
  world.stepSimulation(dt, 0);
  PullPoses();
}

void WorldImpl::PullPoses() {
  for (auto& owned : bodies) {
    BodyEntry& b = *owned;
    if (b.isKinematic || !b.inWorld || !b.body->isActive()) continue;
    Transform& t = b.rb->transform();
    const btTransform& pose = b.body->getWorldTransform();
    t.setPosition(FromBt(pose.getOrigin()));
    t.setRotation(FromBt(pose.getRotation()));
    // Read back what the hierarchy stored, so rounding is not taken for a move next time.
    b.pulledPosition = t.position();
    b.pulledRotation = t.rotation();
  }
}

}  // namespace bf::detail
