/*
 * Turns polygons into vertices and triangle indices. Face orients a polygon using an inside point
 * and passes it to FrontFace, which takes the given order as it is. Finish computes the bounds and
 * moves the mesh out, so it comes once and last. Corners are not shared between faces, because
 * each vertex carries its face's normal.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>
#include <stdexcept>

namespace bf {
namespace {

// Drops the axis the normal points along most; the 0.5 shift maps a unit shape's -0.5 to 0.5 onto
// 0 to 1. With an upward normal, (0.25, 0.5, -0.5) gives (0.75, 0).
Vector2 ProjectedUv(const Vector3& p, const Vector3& normal) {
  const Vector3 a = glm::abs(normal);
  if (a.y >= a.x && a.y >= a.z) return {p.x + 0.5f, p.z + 0.5f};
  if (a.x >= a.z) return {p.z + 0.5f, p.y + 0.5f};
  return {p.x + 0.5f, p.y + 0.5f};
}

Vector3 PolygonNormal(const std::vector<Vector3>& c) {
  // Newell's method: robust for any planar polygon, whatever corner is degenerate.
  Vector3 n(0);
  for (size_t i = 0; i < c.size(); ++i) {
    const Vector3& a = c[i];
    const Vector3& b = c[(i + 1) % c.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  const float length = glm::length(n);
  return length > 1e-12f ? n / length : Vector3(0, 1, 0);
}

Vector3 Centroid(const std::vector<Vector3>& c) {
  Vector3 sum(0);
  for (const Vector3& p : c) sum += p;
  return sum / static_cast<float>(c.size());
}

}  // namespace

void MeshBuilder::Face(const std::vector<Vector3>& corners, const Vector3& inside) {
  Face(corners, inside, {});
}

void MeshBuilder::Face(const std::vector<Vector3>& corners, const Vector3& inside, const std::vector<Vector2>& uvs) {
  const Vector3 normal = PolygonNormal(corners);
  if (glm::dot(normal, Centroid(corners) - inside) >= 0) {
    FrontFace(corners, uvs);
    return;
  }
  // Coordinates are reversed with the corners so each pair stays together, which needs lists of
  // equal length or an empty uvs.
  std::vector<Vector3> reversed(corners.rbegin(), corners.rend());
  std::vector<Vector2> reversedUvs(uvs.rbegin(), uvs.rend());
  FrontFace(reversed, reversedUvs);
}

void MeshBuilder::FrontFace(const std::vector<Vector3>& corners, const std::vector<Vector2>& uvs) {
  if (corners.size() < 3) return;
  const Vector3 normal = PolygonNormal(corners);
  const size_t first = mesh_.vertices.size();
  // Indices are 16 bits wide, so this keeps the highest at 65534, and it throws before anything is
  // added.
  if (first + corners.size() > 65535) throw std::length_error("mesh " + mesh_.name + " has too many vertices");
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector2 uv = i < uvs.size() ? uvs[i] : ProjectedUv(corners[i], normal);
    mesh_.vertices.push_back({corners[i], normal, uv});
  }
  // A quad starting at vertex 8 gives triangles 8, 9, 10 and 8, 10, 11.
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    mesh_.indices.push_back(static_cast<uint16_t>(first));
    mesh_.indices.push_back(static_cast<uint16_t>(first + i));
    mesh_.indices.push_back(static_cast<uint16_t>(first + i + 1));
  }
}

MeshData MeshBuilder::Finish() {
  mesh_.RecomputeBounds();
  return std::move(mesh_);
}

}  // namespace bf
