/*
 * Holds the ground a navigation mesh is built from, and vets it. Problem() guards the rest: the
 * mesh build skips a surface that reports one, and AppendGeometry() relies on that, since it uses
 * the triangle indices unchecked. Enabling or disabling a surface only marks the mesh out of date,
 * so several changes in one frame cost a single rebuild when the next frame begins.
 */
#include "platform/nav/nav_mesh_surface.h"

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/nav/navigation_system.h"

BF_COMPONENT_NAMED(bf::NavMeshSurface, NavMeshSurface, "NavMeshSurface") {
  t.field("center", &bf::NavMeshSurface::center)
      .field("size", &bf::NavMeshSurface::size)
      .field("vertices", &bf::NavMeshSurface::vertices)
      .field("triangles", &bf::NavMeshSurface::triangles)
      .field("agentRadius", &bf::NavMeshSurface::agentRadius, bf::Range::Above(0).AtMost(100))
      .field("agentHeight", &bf::NavMeshSurface::agentHeight, bf::Range::Above(0).AtMost(100))
      .field("agentMaxSlope", &bf::NavMeshSurface::agentMaxSlope)
      .field("agentMaxClimb", &bf::NavMeshSurface::agentMaxClimb)
      .field("cellSize", &bf::NavMeshSurface::cellSize, bf::Range::Above(0).AtMost(100));
  t.check([](const bf::NavMeshSurface& s, bf::LoadContext& ctx, const std::string& path) {
    // The text is split at its first colon, and colon + 2 skips the space too: "cellSize: must be
    // above 0" is reported at path/cellSize as "must be above 0". Every message from Problem() has
    // to keep that form.
    if (std::string problem = s.Problem(); !problem.empty()) {
      const size_t colon = problem.find(':');
      ctx.Error(path + "/" + problem.substr(0, colon), problem.substr(colon + 2));
    }
  });
}

namespace bf {

void NavMeshSurface::OnEnable() { NavigationSystem::Get().SurfacesChanged(); }

void NavMeshSurface::OnDisable() {
  // Looks the system up instead of calling Get(), which would create one just to tell it that a
  // surface has gone.
  if (auto* nav = Engine::current().GetSystem<NavigationSystem>()) nav->SurfacesChanged();
}

std::string NavMeshSurface::Problem() const {
  // Written as !(x > 0) rather than x <= 0 so that NaN, which fails every comparison, is rejected
  // as well.
  if (!(cellSize > 0)) return "cellSize: must be above 0";
  if (!(agentRadius >= 0)) return "agentRadius: must not be negative";
  if (!(agentHeight > 0)) return "agentHeight: must be above 0";
  if (!(agentMaxSlope >= 0 && agentMaxSlope < 90)) return "agentMaxSlope: must be from 0 to under 90 degrees";
  if (!(agentMaxClimb >= 0)) return "agentMaxClimb: must not be negative";
  if (vertices.empty()) {
    if (!triangles.empty()) return "triangles: given without vertices";
    // The height may be 0, as only the top face is walked on.
    if (!(size.x > 0 && size.z > 0)) return "size: the walkable box needs a width (x) and depth (z) above 0";
    return {};
  }
  if (triangles.empty()) return "triangles: the vertices need triangles";
  if (triangles.size() % 3 != 0)
    return "triangles: " + std::to_string(triangles.size()) + " indices is not a whole number of triangles";
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
      return "triangles: index " + std::to_string(triangles[i]) + " at position " + std::to_string(i) +
             " is not one of the " + std::to_string(vertices.size()) + " vertices";
  return {};
}

NavMeshBuildSettings NavMeshSurface::Settings() const {
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxSlope = agentMaxSlope;
  s.agentMaxClimb = agentMaxClimb;
  s.cellSize = cellSize;
  return s;
}

void NavMeshSurface::AppendGeometry(NavBuildInput& input) const {
  const Matrix4 toWorld = transform().localToWorldMatrix();
  // Earlier surfaces' vertices come first, so local indices are shifted: with 4 already there,
  // local index 2 becomes 6.
  const int base = static_cast<int>(input.vertices.size());
  auto add = [&](const Vector3& local) { input.vertices.push_back(Vector3(toWorld * Vector4(local, 1.0f))); };
  std::vector<int> local;
  if (vertices.empty()) {
    const Vector3 h = size * 0.5f;
    const float top = center.y + h.y;
    add({center.x - h.x, top, center.z - h.z});
    add({center.x - h.x, top, center.z + h.z});
    add({center.x + h.x, top, center.z + h.z});
    add({center.x + h.x, top, center.z - h.z});
    local = {0, 1, 2, 0, 2, 3};
  } else {
    for (const Vector3& v : vertices) add(v);
    local = triangles;
  }
  for (size_t i = 0; i + 2 < local.size(); i += 3) {
    int a = base + local[i], b = base + local[i + 1], c = base + local[i + 2];
    const Vector3& va = input.vertices[static_cast<size_t>(a)];
    const Vector3 n = glm::cross(input.vertices[static_cast<size_t>(b)] - va, input.vertices[static_cast<size_t>(c)] - va);
    // Judged on world positions, so a triangle turned over by the object's rotation or mirroring
    // is caught too.
    if (n.y < 0) std::swap(b, c);
    input.triangles.insert(input.triangles.end(), {a, b, c});
  }
}

}  // namespace bf
