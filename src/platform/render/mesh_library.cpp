/*
 * Builds the named shapes once, on the first lookup, and serves them read-only from then on. Each
 * shape function feeds faces to a MeshBuilder; closed solids pass an inside point that settles the
 * winding, while the flat plane and quad have no inside and give their corners in front-facing
 * order. FindMesh resolves an alias before it looks for a shape, and the pointers it returns stay
 * valid because the finished library is not changed.
 */
#include "platform/render/mesh_library.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/mesh_builder.h"

namespace bf {
namespace {

constexpr float kPi = 3.14159265358979f;

MeshData Box() {
  MeshBuilder b("box");
  // Each row holds a face's texture directions u and v, and their cross product is the outward
  // normal: (0, 0, -1) × (0, 1, 0) gives (1, 0, 0), the +x face. Swapping the two would move the
  // face to the opposite side.
  const Vector3 axes[6][2] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}},
                              {{1, 0, 0}, {0, 0, 1}},  {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}};
  for (const auto& [u, v] : axes) {
    const Vector3 n = glm::cross(u, v);
    const Vector3 c = n * 0.5f, hu = u * 0.5f, hv = v * 0.5f;
    b.Face({c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv}, Vector3(0), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  }
  return b.Finish();
}

// A solid of revolution about y: profile points (radius, y) from bottom to top.
MeshData Lathe(std::string name, const std::vector<Vector2>& profile, int segments, const Vector3& inside) {
  MeshBuilder b(std::move(name));
  auto at = [](const Vector2& p, float angle) { return Vector3(p.x * std::cos(angle), p.y, p.x * std::sin(angle)); };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const Vector2 p0 = profile[i], p1 = profile[i + 1];
    for (int s = 0; s < segments; ++s) {
      const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      std::vector<Vector3> corners;
      corners.push_back(at(p0, a0));
      // At radius 0 both angles give the same point, so it is added once and the facet becomes a
      // triangle. A profile piece with both ends on the axis leaves two corners and is skipped.
      if (p0.x > 0) corners.push_back(at(p0, a1));
      corners.push_back(at(p1, a1));
      if (p1.x > 0) corners.push_back(at(p1, a0));
      if (corners.size() >= 3) b.Face(corners, inside);
    }
  }
  return b.Finish();
}

MeshData Sphere() {
  // An icosahedron split once: 80 even facets, the classic low-poly ball.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                            {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  auto onSphere = [](const Vector3& p) { return glm::normalize(p) * 0.5f; };
  MeshBuilder b("sphere");
  for (const auto& f : faces) {
    const Vector3 a = onSphere(v[f[0]]), c = onSphere(v[f[1]]), d = onSphere(v[f[2]]);
    // Edge midpoints are pushed out to the sphere too, and each triangle becomes three corner
    // triangles and a middle one: 20 × 4 = 80. A neighbour adds the same two ends, so the shared
    // midpoint matches and no crack opens.
    const Vector3 ac = onSphere(a + c), cd = onSphere(c + d), da = onSphere(d + a);
    b.Face({a, ac, da}, Vector3(0));
    b.Face({ac, c, cd}, Vector3(0));
    b.Face({da, cd, d}, Vector3(0));
    b.Face({ac, cd, da}, Vector3(0));
  }
  return b.Finish();
}

MeshData Capsule() {
  std::vector<Vector2> profile;
  constexpr int kRings = 3;
  // Angles -90, -60, -30 and 0 degrees give the lower cap around y = -0.5; the second loop does
  // the same upwards around y = 0.5. The last point here and the first there have radius 0.5, so
  // Lathe joins them with the straight wall.
  for (int k = 0; k <= kRings; ++k) {
    const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(k) / kRings;
    profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
  }
  for (int k = 0; k <= kRings; ++k) {
    const float a = (kPi / 2) * static_cast<float>(k) / kRings;
    profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // The cosine of a rounded quarter turn is not exactly 0, and the poles need an exact 0 to close
  // in single points.
  profile.front().x = 0;
  profile.back().x = 0;
  return Lathe("capsule", profile, 12, Vector3(0));
}

MeshData Wedge() {
  MeshBuilder b("wedge");
  const Vector3 bl{-0.5f, -0.5f, -0.5f}, br{0.5f, -0.5f, -0.5f}, fr{0.5f, -0.5f, 0.5f}, fl{-0.5f, -0.5f, 0.5f};
  const Vector3 tl{-0.5f, 0.5f, -0.5f}, tr{0.5f, 0.5f, -0.5f};
  // The centroid of the wedge. The origin would not do: it lies on the slope, where y + z = 0, and
  // could not tell that face's two sides apart.
  const Vector3 inside{0, -1.0f / 6, -1.0f / 6};
  b.Face({bl, br, fr, fl}, inside);
  b.Face({bl, br, tr, tl}, inside);
  b.Face({tl, tr, fr, fl}, inside);
  b.Face({bl, tl, fl}, inside);
  b.Face({br, tr, fr}, inside);
  return b.Finish();
}

MeshData Pyramid() {
  MeshBuilder b("pyramid");
  const Vector3 apex{0, 0.5f, 0};
  const Vector3 c[4] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
  const Vector3 inside{0, -0.25f, 0};
  b.Face({c[0], c[1], c[2], c[3]}, inside);
  for (int i = 0; i < 4; ++i) b.Face({c[i], c[(i + 1) % 4], apex}, inside);
  return b.Finish();
}

// The 10 × 10 area is cut into cells × cells quads, so texture coordinates reach cells ×
// uvPerCell: 1 for one cell, 10 for ten.
MeshData Plane(std::string name, int cells, float uvPerCell) {
  MeshBuilder b(std::move(name));
  const float size = 10.0f / static_cast<float>(cells);
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const float x0 = -5 + size * static_cast<float>(i), x1 = x0 + size;
      const float z0 = -5 + size * static_cast<float>(j), z1 = z0 + size;
      const float u0 = uvPerCell * static_cast<float>(i), u1 = u0 + uvPerCell;
      const float v0 = uvPerCell * static_cast<float>(j), v1 = v0 + uvPerCell;
      b.FrontFace({{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}}, {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    }
  }
  return b.Finish();
}

MeshData Quad() {
  MeshBuilder b("quad");
  b.FrontFace({{0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
              {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  return b.Finish();
}

struct Library {
  std::map<std::string, MeshData, std::less<>> meshes;
  std::map<std::string, std::string, std::less<>> aliases;
};

const Library& TheLibrary() {
  static const Library library = [] {
    Library l;
    auto add = [&l](MeshData m) { l.meshes.emplace(m.name, std::move(m)); };
    add(Box());
    add(Sphere());
    add(Capsule());
    add(Lathe("cylinder", {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, 12, Vector3(0)));
    add(Lathe("cone", {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 12, Vector3(0, -0.25f, 0)));
    add(Lathe("hexagon", {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 6, Vector3(0)));
    add(Pyramid());
    add(Wedge());
    add(Plane("plane", 1, 1.0f));
    add(Plane("grid", 10, 1.0f));
    add(Quad());
    l.aliases.emplace("cube", "box");
    return l;
  }();
  return library;
}

}  // namespace

const MeshData* FindMesh(std::string_view name) {
  const Library& l = TheLibrary();
  // name then views text owned by the library, which outlives the search. Aliases are followed one
  // step, so a target must be a real shape's name.
  if (auto alias = l.aliases.find(name); alias != l.aliases.end()) name = alias->second;
  auto it = l.meshes.find(name);
  return it == l.meshes.end() ? nullptr : &it->second;
}

std::vector<std::string> MeshNames() {
  std::vector<std::string> names;
  for (const auto& [name, mesh] : TheLibrary().meshes) names.push_back(name);
  for (const auto& [alias, target] : TheLibrary().aliases) names.push_back(alias);
  // The maps are sorted one by one, not together; this puts cube between cone and cylinder.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace bf
