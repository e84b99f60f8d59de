/*
 * Registers the obstacle's fields and turns its box or cylinder into the world-space volume that
 * the mesh bake cuts out. The shape is reduced to corner points, which are moved to world space
 * and then flattened into a convex ground outline with a lowest and highest point. A tilted
 * obstacle is thus cut as the upright prism around it.
 */
#include "platform/nav/nav_mesh_obstacle.h"

#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/transform.h"

BF_ENUM_NAMES(bf::NavMeshObstacleShape, "Box", "Cylinder");

BF_COMPONENT_NAMED(bf::NavMeshObstacle, NavMeshObstacle, "NavMeshObstacle") {
  t.field("shape", &bf::NavMeshObstacle::shape)
      .field("center", &bf::NavMeshObstacle::center)
      .field("size", &bf::NavMeshObstacle::size)
      .field("radius", &bf::NavMeshObstacle::radius, bf::Range::Above(0).AtMost(1000))
      .field("height", &bf::NavMeshObstacle::height);
  // Only the fields the chosen shape uses are checked. The negated tests also refuse NaN.
  t.check([](const bf::NavMeshObstacle& o, bf::LoadContext& ctx, const std::string& path) {
    if (o.shape == bf::NavMeshObstacleShape::Box && !(o.size.x >= 0 && o.size.y >= 0 && o.size.z >= 0))
      ctx.Error(path + "/size", "must not be negative");
    if (o.shape == bf::NavMeshObstacleShape::Cylinder && !(o.height >= 0)) ctx.Error(path + "/height", "must not be negative");
  });
}

namespace bf {

namespace {
// Enough sides that the cut follows a unit's path round a tower closely.
constexpr int kCylinderSides = 16;
}  // namespace

NavObstacleVolume NavMeshObstacle::WorldVolume() const {
  const Matrix4 toWorld = transform().localToWorldMatrix();
  std::vector<Vector3> corners;
  if (shape == NavMeshObstacleShape::Box) {
    const Vector3 h = size * 0.5f;
    // The three low bits of i pick the sign on each axis: 5 (binary 101) gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
      corners.push_back(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  } else {
    // The polygon is drawn round the circle, not inside it, so the whole cylinder is cut.
    const float outer = radius / std::cos(glm::pi<float>() / kCylinderSides);
    // With 16 sides and radius 1 the corners lie at about 1.02, which puts the middle of each side
    // on the circle itself.
    for (int i = 0; i < kCylinderSides; ++i) {
      const float a = 2.0f * glm::pi<float>() * static_cast<float>(i) / kCylinderSides;
      const Vector3 rim(std::cos(a) * outer, 0, std::sin(a) * outer);
      corners.push_back(center + rim + Vector3(0, -height * 0.5f, 0));
      corners.push_back(center + rim + Vector3(0, height * 0.5f, 0));
    }
  }
  NavObstacleVolume volume;
  // Starting from opposite infinities lets the first corner set both bounds.
  volume.minY = INFINITY;
  volume.maxY = -INFINITY;
  std::vector<Vector2> plane;
  for (const Vector3& c : corners) {
    const Vector3 w(toWorld * Vector4(c, 1.0f));
    plane.emplace_back(w.x, w.z);
    volume.minY = std::min(volume.minY, w.y);
    volume.maxY = std::max(volume.maxY, w.y);
  }
  // Corners above one another share a ground point, so an upright box's eight come down to four;
  // the hull also puts them in the order an outline needs.
  volume.outline = ConvexHull(std::move(plane));
  return volume;
}

}  // namespace bf
