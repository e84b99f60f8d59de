// Meshes kept between battles: a repeated build of the same ground gives the very mesh a fresh
// bake gives, and any change of the ground or the settings bakes again.
#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh_cache.h"

namespace {

using bf::Vector3;

// A flat square field with a box cut out of its middle.
bf::NavBuildInput Field(float half = 20) {
  bf::NavBuildInput in;
  in.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  // Both triangles wind so that they face up: for 0, 2, 1 the cross product of the edges to
  // corners 2 and 1 is (0, 4 * half * half, 0).
  in.triangles = {0, 2, 1, 0, 3, 2};
  in.obstacles.push_back({{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, 0, 2});
  return in;
}

std::vector<unsigned char> TileBytes(const bf::NavBuildResult& r) {
  // The const reference matters: Detour's public getTile is the const overload, and calling it on
  // a non-const mesh would pick the private one.
  const dtNavMesh& mesh = *r.mesh;
  const dtMeshTile* tile = mesh.getTile(0);
  return {tile->data, tile->data + tile->dataSize};
}

// The address serves as an identity: equal bytes at different addresses are separate copies. It
// points into the mesh, so compare it only while r is alive.
const unsigned char* DataOf(const bf::NavBuildResult& r) {
  const dtNavMesh& mesh = *r.mesh;
  return mesh.getTile(0)->data;
}

class KeptNavMesh : public ::testing::Test {
 protected:
  // Kept meshes are reached through free functions and outlive a test object, so they are dropped
  // before a test to make its counts start at 0, and again after it.
  void SetUp() override { bf::ForgetKeptNavMeshes(); }
  void TearDown() override { bf::ForgetKeptNavMeshes(); }
  bf::NavMeshBuildSettings settings;
};

TEST_F(KeptNavMesh, ARepeatedBuildIsTheMeshAFreshBakeMakesAndOwnsItsData) {
  const bf::NavBuildInput field = Field();
  std::vector<unsigned char> firstBytes;
  {
    bf::NavBuildResult first = bf::BakeNavMeshKept(field, settings);
    ASSERT_TRUE(first.mesh) << first.error;
    // The bytes are copied out here because the mesh they come from dies at the closing brace.
    firstBytes = TileBytes(first);
  }  // the first mesh is gone before the second is made from what was kept
  bf::NavBuildResult again = bf::BakeNavMeshKept(field, settings);
  ASSERT_TRUE(again.mesh) << again.error;
  const bf::NavBuildResult fresh = bf::BakeNavMesh(field, settings);
  ASSERT_TRUE(fresh.mesh);
  EXPECT_EQ(TileBytes(again), TileBytes(fresh));
  EXPECT_EQ(TileBytes(again), firstBytes);
  EXPECT_EQ(again.polygonCount, fresh.polygonCount);
  EXPECT_EQ(again.vertexCount, fresh.vertexCount);
  // Two kept builds of one field share one entry, and the plain BakeNavMesh call adds none.
  EXPECT_EQ(bf::KeptNavMeshFigures().count, 1u);
  // Two meshes made from the kept data do not share it.
  bf::NavBuildResult third = bf::BakeNavMeshKept(field, settings);
  ASSERT_TRUE(third.mesh);
  // again is still alive, so its address cannot have been reused, and a different one proves a
  // second copy.
  EXPECT_NE(DataOf(third), DataOf(again));
}

struct ChangeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the list below cannot capture anything.
  void (*change)(bf::NavBuildInput&, bf::NavMeshBuildSettings&);
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class KeptNavMeshChange : public KeptNavMesh, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(KeptNavMeshChange, BakesAfreshAndKeepsBoth) {
  const bf::NavBuildInput field = Field();
  ASSERT_TRUE(bf::BakeNavMeshKept(field, settings).mesh);
  bf::NavBuildInput changed = field;
  bf::NavMeshBuildSettings changedSettings = settings;
  GetParam().change(changed, changedSettings);
  const bf::NavBuildResult kept = bf::BakeNavMeshKept(changed, changedSettings);
  ASSERT_TRUE(kept.mesh) << kept.error;
  const bf::NavBuildResult fresh = bf::BakeNavMesh(changed, changedSettings);
  ASSERT_TRUE(fresh.mesh);
  EXPECT_EQ(TileBytes(kept), TileBytes(fresh));
  // The original and the changed build hold one entry each. Had the change gone unnoticed, the
  // count would have stayed at 1.
  EXPECT_EQ(bf::KeptNavMeshFigures().count, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptNavMeshChange,
    ::testing::Values(
        ChangeCase{"CornerMovedByOneStep",
                   [](bf::NavBuildInput& in, bf::NavMeshBuildSettings&) {
                     // The smallest step a float can take: 20 becomes about 20.000002, so a
                     // comparison with any tolerance would wrongly reuse the old mesh.
                     in.vertices[2].x = std::nextafter(in.vertices[2].x, 100.0f);
                   }},
        ChangeCase{"TrianglesInAnotherOrder",
                   [](bf::NavBuildInput& in, bf::NavMeshBuildSettings&) {
                     // The same two triangles swapped. The surface is unchanged, yet the order
                     // counts as part of the input.
                     in.triangles = {0, 3, 2, 0, 2, 1};
                   }},
        ChangeCase{"ObstacleRaised",
                   [](bf::NavBuildInput& in, bf::NavMeshBuildSettings&) { in.obstacles[0].minY = 1.5f; }},
        ChangeCase{"ObstacleGone", [](bf::NavBuildInput& in, bf::NavMeshBuildSettings&) { in.obstacles.clear(); }},
        ChangeCase{"LargerAgent",
                   [](bf::NavBuildInput&, bf::NavMeshBuildSettings& s) { s.agentRadius = 0.8f; }},
        ChangeCase{"FinerCells", [](bf::NavBuildInput&, bf::NavMeshBuildSettings& s) { s.cellSize = 0.15f; }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(KeptNavMesh, AFailedBuildIsNotKeptAndSaysWhyEachTime) {
  bf::NavBuildInput nothing;
  // The second attempt shows that a failure leaves no empty result behind that would come back
  // without its error.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bf::NavBuildResult r = bf::BakeNavMeshKept(nothing, settings);
    EXPECT_FALSE(r.mesh);
    EXPECT_EQ(r.error, "there is no walkable ground");
  }
  EXPECT_EQ(bf::KeptNavMeshFigures().count, 0u);
}

TEST_F(KeptNavMesh, OnlyTheLatestFewAreKept) {
  // Half-widths 10 to 19 make ten different fields, so without a limit the count would reach 10.
  // The checks leave the exact limit open.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(bf::BakeNavMeshKept(Field(10 + static_cast<float>(i)), settings).mesh);
  const bf::KeptNavMeshes kept = bf::KeptNavMeshFigures();
  EXPECT_LT(kept.count, 10u);
  EXPECT_GT(kept.count, 0u);
  EXPECT_GT(kept.bytes, 0u);
}

}  // namespace
