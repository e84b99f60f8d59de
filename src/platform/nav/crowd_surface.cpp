// Keeping the crowd's agents on the mesh. A move that stays over the polygon the agent stands in
// is checked and given its height by our own arithmetic on that polygon and its detail triangles;
// only a move that leaves the polygon asks Detour to slide the agent along the mesh (stopping at
// its edges) and to name the polygon it ends in. Most steps of most agents never call Detour.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/nav/steering_crowd.h"

namespace bf {

namespace {

constexpr int kMaxVisited = 16;
constexpr float kInsideTolerance = 1e-4f;

// Height over triangle a, b, c at (x, z), if (x, z) lies over it.
bool heightOverTriangle(const float* a, const float* b, const float* c, float x, float z, float* y) {
  const float v0x = c[0] - a[0], v0z = c[2] - a[2];
  const float v1x = b[0] - a[0], v1z = b[2] - a[2];
  const float v2x = x - a[0], v2z = z - a[2];
  const float denom = v0x * v1z - v0z * v1x;
  if (denom > -1e-8f && denom < 1e-8f) return false;
  const float u = (v1z * v2x - v1x * v2z) / denom;
  const float v = (v0x * v2z - v0z * v2x) / denom;
  if (u < -kInsideTolerance || v < -kInsideTolerance || u + v > 1 + kInsideTolerance) return false;
  *y = a[1] + (c[1] - a[1]) * u + (b[1] - a[1]) * v;
  return true;
}

}  // namespace

bool SteeringCrowd::overPolygon(PolyRef ref, float x, float z, float* y) const {
  if (!ref || !mesh_) return false;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  mesh_->getTileAndPolyByRefUnsafe(static_cast<dtPolyRef>(ref), &tile, &poly);
  if (!tile || !poly || poly->getType() != DT_POLYTYPE_GROUND) return false;
  // Inside the convex outline: on the same side of every edge (an edge itself counts as inside).
  bool left = false, right = false;
  const int n = poly->vertCount;
  // Each edge from the vertex before (the last one's before the first's): which edge rules the
  // point out first does not change whether one does.
  if (n == 0) return false;
  const float* a = &tile->verts[poly->verts[n - 1] * 3];
  for (int k = 0; k < n; ++k) {
    const float* b = &tile->verts[poly->verts[k] * 3];
    const float cross = (b[0] - a[0]) * (z - a[2]) - (b[2] - a[2]) * (x - a[0]);
    left |= cross > 0;
    right |= cross < 0;
    if (left && right) return false;
    a = b;
  }
  const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
  for (int t = 0; t < detail.triCount; ++t) {
    const unsigned char* tri = &tile->detailTris[(detail.triBase + static_cast<unsigned>(t)) * 4];
    const float* v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = tri[k] < poly->vertCount ? &tile->verts[poly->verts[tri[k]] * 3]
                                      : &tile->detailVerts[(detail.vertBase + (tri[k] - poly->vertCount)) * 3];
    if (heightOverTriangle(v[0], v[1], v[2], x, z, y)) return true;
  }
  return false;
}

void SteeringCrowd::moveOnMesh(size_t i, const Vector3& to) {
  float y = 0;
  if (overPolygon(poly_[i], to.x, to.z, &y)) {
    pos_[i] = {to.x, y, to.z};
    return;
  }
  dtPolyRef visited[kMaxVisited];
  int count = 0;
  float result[3];
  if (dtStatusFailed(query_->moveAlongSurface(static_cast<dtPolyRef>(poly_[i]), &pos_[i].x, &to.x, filter_, result,
                                              visited, &count, kMaxVisited)) ||
      count == 0)
    return;
  poly_[i] = visited[count - 1];
  if (!overPolygon(poly_[i], result[0], result[2], &result[1])) {
    float h = 0;
    if (dtStatusSucceed(query_->getPolyHeight(visited[count - 1], result, &h))) result[1] = h;
  }
  pos_[i] = {result[0], result[1], result[2]};
}

void SteeringCrowd::SlideTo(int slot, const Vector3& to) { moveOnMesh(static_cast<size_t>(slot), to); }

}  // namespace bf
