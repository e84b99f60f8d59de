/*
 * Builds Bullet triangle mesh shapes from a collider's vertex and index lists. CreateShape first
 * has MeshProblem check the indices, then copies both lists, with the scale applied to the points,
 * into a shape that owns the copies. Later edits to the collider's lists therefore do not reach a
 * shape already built; shapeKey is what shows that a new one is due.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/physics/bullet_world.h"

namespace bf {

namespace {

// A triangle mesh shape that owns the arrays Bullet reads from.
struct MeshArrays {
  std::vector<btScalar> points;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
  MeshArrays(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const Vector3& scale)
      : indices(triangles) {
    points.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
      const Vector3 scaled = v * scale;
      points.insert(points.end(), {scaled.x, scaled.y, scaled.z});
    }
    // Bullet keeps these raw pointers and does not copy the data, so points and indices must not
    // be resized or freed while the shape lives.
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(indices.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(vertices.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(points.data());
    mesh.m_vertexStride = 3 * sizeof(btScalar);
    array.addIndexedMesh(mesh, PHY_INTEGER);
  }
};

// The order of the bases matters: MeshArrays is constructed first, so the arrays are filled when
// Bullet's constructor reads them to build its tree, and it is destroyed last.
class OwnedTriangleMesh : private MeshArrays, public btBvhTriangleMeshShape {
 public:
  OwnedTriangleMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const Vector3& scale)
      : MeshArrays(vertices, triangles, scale), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  MarkMeshChanged();
}

std::string MeshCollider::MeshProblem() const {
  if (triangles.size() % 3 != 0)
    return std::to_string(triangles.size()) + " triangle indices is not a multiple of 3";
  // Valid indices run from 0 to the vertex count minus 1: with 4 vertices, 3 passes and 4 is
  // reported. The first bad one ends the search.
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
      return "triangle index " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", but there are " +
             std::to_string(vertices.size()) + " vertices";
  return "";
}

ShapeKey MeshCollider::shapeKey() const {
  // Moving vertices leaves both counts as they were, so only meshVersion_ can tell such meshes
  // apart.
  return {{static_cast<float>(vertices.size()), static_cast<float>(triangles.size()), static_cast<float>(meshVersion_), 0}};
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& lossyScale) const {
  if (triangles.empty() || !MeshProblem().empty()) return nullptr;
  return new OwnedTriangleMesh(vertices, triangles, lossyScale);
}

}  // namespace bf
