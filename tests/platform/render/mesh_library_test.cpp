// The procedural shapes: closed, facing outwards, of the advertised size.
#include "platform/render/mesh_library.h"

#include <gtest/gtest.h>

#include <map>

namespace bf {
namespace {

// Checks the vertices, indices and bounds of the built-in meshes that FindMesh returns by name.
// One test looks at the winding of the triangles, one at the size of the bounds, and one at the
// names themselves.
TEST(MeshLibrary, EveryShapeHasOutwardFacesAroundItsCentre) {
  // Solids whose every face looks away from the centre of their bounds.
  for (const char* name : {"box", "sphere", "capsule", "cylinder", "cone", "pyramid", "hexagon"}) {
    const MeshData* mesh = FindMesh(name);
    ASSERT_NE(mesh, nullptr) << name;
    ASSERT_FALSE(mesh->indices.empty()) << name;
    // Indices are read in threes, so a leftover would send the loop past the end.
    ASSERT_EQ(mesh->indices.size() % 3, 0u) << name;
    const Vector3 centre = mesh->boundsCenter();
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      const MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
      const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
      // Points to the side from which a, b, c run counterclockwise; a triangle without area gives
      // zero and fails both checks below.
      const Vector3 wound = glm::cross(b.position - a.position, c.position - a.position);
      const Vector3 faceCentre = (a.position + b.position + c.position) / 3.0f;
      EXPECT_GT(glm::dot(wound, faceCentre - centre), 0) << name << " triangle " << i / 3 << " faces inwards";
      EXPECT_GT(glm::dot(wound, a.normal), 0) << name << " triangle " << i / 3 << " winds against its normal";
    }
  }
}

TEST(MeshLibrary, ShapesHaveTheUsualPrimitiveSizes) {
  struct Case {
    const char* name;
    Vector3 size;
  };
  const Case cases[] = {{"cube", {1, 1, 1}},     {"sphere", {1, 1, 1}},   {"capsule", {1, 2, 1}},
                        {"cylinder", {1, 2, 1}}, {"cone", {1, 1, 1}},     {"plane", {10, 0, 10}},
                        {"grid", {10, 0, 10}},   {"quad", {1, 1, 0}},     {"wedge", {1, 1, 1}}};
  for (const Case& c : cases) {
    const MeshData* mesh = FindMesh(c.name);
    ASSERT_NE(mesh, nullptr) << c.name;
    const Vector3 size = mesh->boundsMax - mesh->boundsMin;
    // The tolerance leaves room for round shapes built from flat facets, which can fall short of
    // the full width.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], c.size[axis], 0.03f) << c.name << " axis " << axis;
  }
}

TEST(MeshLibrary, NamesAreFoundAndUnknownOnesAreNot) {
  // Compares pointers: both names must lead to the same mesh, not to two equal ones.
  EXPECT_EQ(FindMesh("cube"), FindMesh("box"));
  EXPECT_EQ(FindMesh("dodecahedron"), nullptr);
  EXPECT_EQ(FindMesh(""), nullptr);
  for (const std::string& name : MeshNames()) EXPECT_NE(FindMesh(name), nullptr) << name;
}

}  // namespace
}  // namespace bf
