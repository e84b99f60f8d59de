// The navigation system's questions about the mesh: the nearest point on it, and paths across it.
#include <vector>

#include "platform/nav/navigation_detour.h"
#include "platform/nav/navigation_system.h"

namespace bf {

using nav_detail::kDestinationExtents;
using nav_detail::raw;
using nav_detail::vec;

namespace {
constexpr int kMaxPathPolys = 1024;
}  // namespace

bool NavigationSystem::SamplePosition(const Vector3& point, float maxDistance, Vector3* hit) const {
  // The negated test also turns away a NaN distance.
  if (!dt_->query || !(maxDistance >= 0)) return false;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  Vector3 onMesh;
  // The search covers a box, whose corners lie farther off than maxDistance: with 1, a point at
  // (1, 1, 1) from the centre is about 1.73 away, so the true distance is checked as well.
  if (!dt_->snap(point, extents, &ref, &onMesh) || glm::distance(onMesh, point) > maxDistance) return false;
  if (hit) *hit = onMesh;
  return true;
}

NavMeshPathStatus NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to,
                                                  std::vector<Vector3>* corners) const {
  // Cleared before any early return, so an invalid path leaves no old corners behind.
  if (corners) corners->clear();
  if (!dt_->query) return NavMeshPathStatus::PathInvalid;
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!dt_->snap(from, kDestinationExtents, &startRef, &start) || !dt_->snap(to, kDestinationExtents, &endRef, &end))
    return NavMeshPathStatus::PathInvalid;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  dt_->query->findPath(startRef, endRef, raw(start), raw(end), &dt_->filter, polys.data(), &count, kMaxPathPolys);
  if (count == 0) return NavMeshPathStatus::PathInvalid;
  // When the goal is out of reach, Detour's path leads to the polygon it found nearest to it, so
  // only the last polygon tells a complete path from a partial one.
  const bool complete = polys[static_cast<size_t>(count - 1)] == endRef;
  if (!complete) {
    float closest[3];
    // Pulls the end back onto the last polygon reached, so the corners stay within the polygons
    // found.
    dt_->query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], raw(end), closest, nullptr);
    end = vec(closest);
  }
  std::vector<float> points(kMaxPathPolys * 3);
  int pointCount = 0;
  dt_->query->findStraightPath(raw(start), raw(end), polys.data(), count, points.data(), nullptr, nullptr,
                               &pointCount, kMaxPathPolys);
  if (corners)
    for (int i = 0; i < pointCount; ++i) corners->push_back(vec(&points[static_cast<size_t>(i) * 3]));
  return complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

}  // namespace bf
