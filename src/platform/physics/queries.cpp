// Ray casts and overlap tests against the Bullet world, filtered by layer and trigger flag.
#include <algorithm>
#include <unordered_set>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_world.h"

namespace bf::detail {

namespace {

// Decides whether a query may report an entry. The handle is tested before the raw collider
// pointer is followed. The layer must lie in 0 to 31, since a shift outside that range is
// undefined. Layer 2 gives bit 4, which the default ray mask ~4 lacks, so that collider is
// skipped.
bool Accepts(const ColliderEntry* e, int layerMask, bool hitTriggers) {
  if (!e || !e->handle) return false;
  if (e->trigger && !hitTriggers) return false;
  const int layer = e->collider->gameObject().layer;
  return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

// Collects what Bullet reports along a ray, either the nearest accepted collider or each accepted
// collider once. Bullet ignores whatever lies beyond the fraction that addSingleResult returns, so
// the return value steers the rest of the search.
class FilteredRay : public btCollisionWorld::RayResultCallback {
 public:
  FilteredRay(WorldImpl& world, int layerMask, bool hitTriggers, bool all)
      : world_(world), mask_(layerMask), triggers_(hitTriggers), all_(all) {
    // The default ray-versus-convex test stops millimetres short of the surface.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound (a rigidbody's shapes) the "triangle index" is the child's index.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = world_.Resolve(r.m_collisionObject, child);
    // Returning the old fraction leaves the ray at its length, so a rejected collider does not
    // hide those behind it.
    if (!Accepts(e, mask_, triggers_)) return m_closestHitFraction;
    // A normal given in the object's own space is turned by its rotation; hits carry world-space
    // normals.
    const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const float fraction = r.m_hitFraction;
    if (all_) {
      // One collider can be reported several times, for example for different triangles of a mesh.
      // The smallest fraction is kept: 0.7 followed by 0.4 leaves 0.4.
      auto it = std::find_if(hits.begin(), hits.end(), [&](const auto& h) { return h.entry == e; });
      if (it == hits.end()) hits.push_back({e, fraction, FromBt(normal)});
      else if (fraction < it->fraction) *it = {e, fraction, FromBt(normal)};
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep looking further along
    }
    if (fraction >= m_closestHitFraction) return m_closestHitFraction;
    // Shortens the ray for the rest of the search: after a hit at 0.4, one at 0.5 is dropped by
    // the test above.
    m_closestHitFraction = fraction;
    m_collisionObject = r.m_collisionObject;
    // Replaces the earlier candidate, so the list never holds more than one entry in this mode.
    hits.assign(1, {e, fraction, FromBt(normal)});
    return fraction;
  }

  std::vector<WorldImpl::RayHitEntry> hits;

 private:
  WorldImpl& world_;
  int mask_;
  bool triggers_;
  bool all_;
};

// Gathers the colliders that touch a query object which is not itself part of the world, each once
// however many contact points Bullet reports.
class FilteredOverlap : public btCollisionWorld::ContactResultCallback {
 public:
  FilteredOverlap(WorldImpl& world, const btCollisionObject& query, int layerMask, bool hitTriggers)
      : world_(world), query_(query), mask_(layerMask), triggers_(hitTriggers) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points where the shapes are merely close. A negative distance means
    // overlap, and up to 0.0001 counts as touching.
    if (cp.getDistance() > 1e-4f) return 0;
    // The query may arrive on either side of the pair; the other side, with its own index, names
    // the collider.
    const bool zeroIsQuery = w0->getCollisionObject() == &query_;
    const btCollisionObject* other = zeroIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderEntry* e = world_.Resolve(other, zeroIsQuery ? index1 : index0);
    // The filter runs first, so only accepted entries are put in seen_.
    if (!Accepts(e, mask_, triggers_) || !seen_.insert(e).second) return 0;
    found.push_back(e);
    return 0;
  }

  std::vector<ColliderEntry*> found;

 private:
  WorldImpl& world_;
  const btCollisionObject& query_;
  int mask_;
  bool triggers_;
  std::unordered_set<ColliderEntry*> seen_;
};

}  // namespace

std::vector<WorldImpl::RayHitEntry> WorldImpl::CastRay(const btVector3& from, const btVector3& to, int layerMask,
                                                       bool hitTriggers, bool all) {
  FilteredRay callback(*this, layerMask, hitTriggers, all);
  world.rayTest(from, to, callback);
  // Bullet visits objects in the order of its tree, not along the ray. Hits with equal fractions
  // come in no fixed order.
  std::sort(callback.hits.begin(), callback.hits.end(),
            [](const RayHitEntry& a, const RayHitEntry& b) { return a.fraction < b.fraction; });
  // The list is a member of a local object, so without the move it would be copied.
  return std::move(callback.hits);
}

std::vector<ColliderEntry*> WorldImpl::Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                               bool hitTriggers) {
  // Lives on the stack for this one test and is never added to the world; the shape stays the
  // caller's.
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  FilteredOverlap callback(*this, query, layerMask, hitTriggers);
  world.contactTest(&query, callback);
  // Bullet meets them in the order its box tree holds them, which changes with how things moved
  // and how the tree was balanced: the callers get them in the order the colliders were made.
  std::sort(callback.found.begin(), callback.found.end(), [](const ColliderEntry* a, const ColliderEntry* b) {
    return a->collider->instanceId() < b->collider->instanceId();
  });
  return std::move(callback.found);
}

}  // namespace bf::detail
