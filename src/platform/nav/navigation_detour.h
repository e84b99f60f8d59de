#pragma once
// The Detour objects behind NavigationSystem and the small conversions its files share. Only the
// navigation system's own source files include this header: nothing else sees Detour.
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/navigation_system.h"
#include "platform/nav/steering_crowd.h"

namespace bf {

namespace nav_detail {

// How far around a destination (or a path's ends) the mesh is searched for its nearest point.
inline const float kDestinationExtents[3] = {2.0f, 4.0f, 2.0f};

inline const float* raw(const Vector3& v) { return &v.x; }
inline Vector3 vec(const float* p) { return {p[0], p[1], p[2]}; }

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

}  // namespace nav_detail

struct NavigationSystem::Detour {
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, nav_detail::QueryDeleter> query;
  dtQueryFilter filter;
  SteeringCrowd crowd;

  // The mesh point nearest to point within extents, and its polygon.
  bool snap(const Vector3& point, const float* extents, dtPolyRef* ref, Vector3* onMesh) const {
    float nearest[3];
    *ref = 0;
    if (dtStatusFailed(query->findNearestPoly(nav_detail::raw(point), extents, &filter, ref, nearest)) || !*ref)
      return false;
    *onMesh = nav_detail::vec(nearest);
    return true;
  }
};

}  // namespace bf
