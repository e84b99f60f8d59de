#pragma once
// Triangle meshes on the CPU: what the procedural shapes produce and what the renderer uploads.
// Triangles wind counter-clockwise seen from outside; normals are per face (flat, low-poly look).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

struct MeshData {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
  Vector3 boundsMin{0, 0, 0};
  Vector3 boundsMax{0, 0, 0};

  Vector3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  // Radius of the sphere around boundsCenter that holds every vertex.
  float boundingRadius() const;
  size_t triangleCount() const { return indices.size() / 3; }
  void RecomputeBounds();
};

}  // namespace bf
