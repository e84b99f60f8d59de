/*
 * Computes a mesh's bounding box from its vertices and a radius from that box; call
 * RecomputeBounds after changing vertices, or both stay stale.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>

namespace bf {

float MeshData::boundingRadius() const { return glm::length(boundsMax - boundsMin) * 0.5f; }

void MeshData::RecomputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vector3(0);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

}  // namespace bf
