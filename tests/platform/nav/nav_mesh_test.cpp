// The navigation mesh built from the scene's ground and obstacles, with real Recast and Detour.
#include <gtest/gtest.h>

#include <cmath>

#include "nav_fixture.h"
#include "platform/core/log.h"

namespace {

using bf::Vector3;
using navtest::flatDistance;

// Places surfaces and obstacles through the fixture, builds the mesh from them, then judges it
// from outside by sampling points and asking for paths. Sizes, poses and agent settings have to be
// set before BuildNavMesh, since later changes to obstacles do not reach a finished mesh. Some
// tests skip that call and let a frame or a scene change trigger the build.
class NavMesh : public navtest::NavFixture {
 protected:
  // A mesh point straight above or below p, within a few centimetres horizontally.
  bool Walkable(const Vector3& p) {
    Vector3 hit;
    // Sampling alone is not enough, as it pulls a point to the nearest mesh within 0.5 m. With the
    // mesh ending near x = 19.5, a point at 19.9 is still found, but 0.4 m away, and the 0.02 m
    // limit rejects it.
    return nav().SamplePosition(p, 0.5f, &hit) && flatDistance(hit, p) < 0.02f;
  }
};

TEST_F(NavMesh, GroundBoxBecomesWalkableKeepingTheAgentRadiusFromItsEdges) {
  bf::NavMeshSurface* ground = Ground(40, 30);
  ground->agentRadius = 0.5f;
  ASSERT_TRUE(nav().BuildNavMesh());
  EXPECT_TRUE(nav().hasNavMesh());
  EXPECT_GT(nav().polygonCount(), 0);
  Vector3 hit;
  ASSERT_TRUE(nav().SamplePosition({3, 0.5f, -4}, 1.0f, &hit));
  EXPECT_NEAR(hit.x, 3, 1e-3);
  EXPECT_NEAR(hit.y, 0, 0.02);
  EXPECT_NEAR(hit.z, -4, 1e-3);
  // The edge lies at 20 - 0.5 = 19.5, so 18.9 is 0.6 m inside it and leaves room for the rounding
  // to cells.
  EXPECT_TRUE(Walkable({18.9f, 0, 0}));
  EXPECT_FALSE(Walkable({19.9f, 0, 0}));  // within the radius of the edge
  EXPECT_FALSE(Walkable({0, 0, 15.5f}));  // beyond the ground
}

TEST_F(NavMesh, SeveralSurfacesMakeOneMeshForTheLargestAgent) {
  Ground(20, 20)->agentRadius = 0.3f;
  bf::NavMeshSurface* east = Ground(20, 20);
  east->transform().setPosition({40, 0, 0});
  east->agentRadius = 1.0f;
  ASSERT_TRUE(nav().BuildNavMesh());
  EXPECT_TRUE(Walkable({0, 0, 0}));
  EXPECT_TRUE(Walkable({40, 0, 0}));
  EXPECT_FALSE(Walkable({9.4f, 0, 0}));  // kept 1 m from the edge, not 0.3 m
  // The ground ends at x = 10, so the 1 m radius puts the mesh edge near 9. With 0.3 m it would be
  // near 9.7 and the point at 9.4 would pass.
  EXPECT_TRUE(Walkable({8.7f, 0, 0}));
}

TEST_F(NavMesh, FollowsTheGroundObjectsPose) {
  bf::NavMeshSurface* ground = Ground(10, 10);
  ground->transform().setPosition({100, 5, 0});
  ground->transform().setEulerAngles({0, 45, 0});
  ASSERT_TRUE(nav().BuildNavMesh());
  EXPECT_FALSE(Walkable({0, 0, 0}));
  EXPECT_TRUE(Walkable({100, 5, 0}));
  // Turned by 45 degrees, the 10 m square has a corner 5 * 1.414 = 7.07 m from its centre along x,
  // so 6 m out is on the ground, though unturned it would end at 5 m.
  EXPECT_TRUE(Walkable({106, 5, 0}));  // along the rotated diagonal, beyond the unrotated half-width
}

struct ObstacleCase {
  const char* name;
  bf::NavMeshObstacleShape shape;
  Vector3 size;  // box size, or (radius, height, unused) for a cylinder
  float yaw;
  float reach;    // how far the obstacle reaches from its centre along +x
  float nearest;  // how far its nearest side is from its centre
};
void PrintTo(const ObstacleCase& c, std::ostream* out) { *out << c.name; }

class ObstacleHoles : public NavMesh, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleHoles, CutAHoleAsWideAsTheObstacleAndTheAgentRadius) {
  const ObstacleCase& c = GetParam();
  Ground(40, 40)->agentRadius = 0.5f;
  bf::NavMeshObstacle* o = Box({5, 0, 5}, c.size);
  // Size, radius and height are all filled from the one case, so the same steps serve both shapes.
  o->shape = c.shape;
  o->radius = c.size.x;
  o->height = c.size.y;
  o->transform().setEulerAngles({0, c.yaw, 0});
  ASSERT_TRUE(nav().BuildNavMesh());
  EXPECT_FALSE(Walkable({5, 0, 5}));
  // For the unturned box the hole should end at 5 + 2 + 0.5 = 7.5: this point is at 7.3 and the
  // next at 8.1.
  EXPECT_FALSE(Walkable({5 + c.reach + 0.3f, 0, 5}));       // inside the radius around it
  EXPECT_TRUE(Walkable({5 + c.reach + 0.5f + 0.6f, 0, 5}));  // just clear of it
  Vector3 nearest;
  ASSERT_TRUE(nav().SamplePosition({5, 0, 5}, 6, &nearest));
  // Catches a hole that is too narrow on a side the x checks miss. The 0.25 m is slack for the
  // rounding to cells: the box must keep 1 + 0.5 - 0.25 = 1.25 m.
  EXPECT_GE(flatDistance(nearest, {5, 0, 5}), c.nearest + 0.5f - 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ObstacleHoles,
                         ::testing::Values(ObstacleCase{"Box", bf::NavMeshObstacleShape::Box, {4, 2, 2}, 0, 2, 1},
                                           ObstacleCase{"TurnedBox", bf::NavMeshObstacleShape::Box, {4, 2, 2}, 90, 1, 1},
                                           ObstacleCase{"Cylinder", bf::NavMeshObstacleShape::Cylinder, {1.5f, 3, 0}, 0, 1.5f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both obstacles stand over one mesh, so neither ignoring height nor ignoring whatever is raised
// off the ground would pass.
TEST_F(NavMesh, ObstaclesHighAboveTheGroundLeaveItWalkable) {
  Ground();
  Box({0, 6, 0}, {4, 1, 4});   // a bridge well above head height
  Box({10, 1.8f, 0}, {4, 1, 4});  // a beam at head height
  ASSERT_TRUE(nav().BuildNavMesh());
  EXPECT_TRUE(Walkable({0, 0, 0}));
  EXPECT_FALSE(Walkable({10, 0, 0}));
}

TEST_F(NavMesh, ObstaclesAddedAfterTheBuildDoNotChangeIt) {
  Ground();
  ASSERT_TRUE(nav().BuildNavMesh());
  Box({0, 0, 0}, {4, 2, 4});
  // Gives the system frames in which it could rebuild, so the check below would notice if it did.
  Frames(2);
  EXPECT_TRUE(Walkable({0, 0, 0}));
}

// Uneven ground from a triangle mesh: a ramp of the given rise over 10 m.
struct RampCase {
  float rise;
  bool walkable;
  bool reversedWinding;
};
void PrintTo(const RampCase& c, std::ostream* out) {
  *out << "rise " << c.rise << (c.walkable ? ", walkable" : ", too steep")
       << (c.reversedWinding ? ", reversed winding" : "");
}

class Ramps : public NavMesh, public ::testing::WithParamInterface<RampCase> {};

TEST_P(Ramps, WalkableUpToTheMaxSlopeInEitherWinding) {
  const RampCase& c = GetParam();
  auto* s = engine.CreateGameObject("Hill")->AddComponent<bf::NavMeshSurface>();
  s->vertices = {{0, 0, -5}, {0, 0, 5}, {10, c.rise, 5}, {10, c.rise, -5}};
  // The order 0, 1, 2 faces up and 0, 2, 1 faces down, so the reversed case fails if slope is
  // judged by the signed normal alone.
  s->triangles = c.reversedWinding ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
  s->agentMaxSlope = 45;
  const bool built = nav().BuildNavMesh();
  // The ramp is the sole surface, so when it is too steep nothing is left to walk on and the build
  // itself fails. A rise of 3 over 10 m is about 17 degrees, and 20 is about 63, against a limit
  // of 45.
  ASSERT_EQ(built, c.walkable);
  if (!built) return;
  Vector3 hit;
  ASSERT_TRUE(nav().SamplePosition({5, c.rise / 2, 0}, 0.5f, &hit));
  EXPECT_NEAR(hit.y, c.rise / 2, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Slopes, Ramps,
                         ::testing::Values(RampCase{3, true, false}, RampCase{3, true, true}, RampCase{20, false, false}),
                         [](const auto& info) {
                           // gtest needs unique test names, so another case with the same two
                           // flags would clash whatever its rise.
                           return std::string(info.param.walkable ? "Gentle" : "Steep") +
                                  (info.param.reversedWinding ? "Reversed" : "");
                         });

TEST_F(NavMesh, PathsGoRoundObstacles) {
  Ground(40, 40);
  Box({0, 0, 0}, {2, 2, 16});  // a wall across the way
  ASSERT_TRUE(nav().BuildNavMesh());
  std::vector<Vector3> corners;
  ASSERT_EQ(nav().CalculatePath({-8, 0, 0}, {8, 0, 0}, &corners), bf::NavMeshPathStatus::PathComplete);
  // The start, the end and at least one turn, because the wall blocks the straight line.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(flatDistance(corners.front(), {-8, 0, 0}), 0, 1e-3);
  EXPECT_NEAR(flatDistance(corners.back(), {8, 0, 0}), 0, 1e-3);
  // The two ends are skipped because they lie at z = 0. The wall spans z = -8 to 8, so a turn has
  // to be at 8 or beyond on either side.
  for (size_t i = 1; i + 1 < corners.size(); ++i)
    EXPECT_GE(std::abs(corners[i].z), 8.0f) << "a turn inside the wall's span";
}

TEST_F(NavMesh, PathToAnUnreachableIslandIsPartial) {
  Ground(20, 20);
  bf::NavMeshSurface* island = Ground(6, 6);
  island->transform().setPosition({30, 0, 0});
  ASSERT_TRUE(nav().BuildNavMesh());
  std::vector<Vector3> corners;
  EXPECT_EQ(nav().CalculatePath({0, 0, 0}, {30, 0, 0}, &corners), bf::NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(corners.empty());
  // The island begins at x = 27 and the first ground ends at 10, so the partial path must stop on
  // the side it started from.
  EXPECT_LT(corners.back().x, 10.0f);
  EXPECT_EQ(nav().CalculatePath({0, 0, 0}, {0, 0, 80}, &corners), bf::NavMeshPathStatus::PathInvalid);
  // corners still held the partial path from the call above, so this also shows that a failed
  // query clears it.
  EXPECT_TRUE(corners.empty());
}

TEST_F(NavMesh, BadSurfacesAreNamedAndLeftOut) {
  struct Case {
    std::function<void(bf::NavMeshSurface&)> spoil;
    const char* field;
  };
  const Case cases[] = {
      {[](bf::NavMeshSurface& s) { s.size = {0, 0, 0}; }, "size:"},
      {[](bf::NavMeshSurface& s) { s.cellSize = 0; }, "cellSize:"},
      {[](bf::NavMeshSurface& s) { s.agentHeight = -1; }, "agentHeight:"},
      {[](bf::NavMeshSurface& s) { s.agentMaxSlope = 90; }, "agentMaxSlope:"},
      {[](bf::NavMeshSurface& s) { s.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, s.triangles = {0, 1}; }, "triangles:"},
      {[](bf::NavMeshSurface& s) { s.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, s.triangles = {0, 1, 3}; }, "triangles:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    bf::NavMeshSurface* s = Ground();
    s->gameObject().name = "Desert floor";
    c.spoil(*s);
    // Two cases look for "triangles:", so a line left from the first would let the second pass
    // unearned.
    bf::Debug::ClearRecent();
    EXPECT_FALSE(nav().BuildNavMesh());
    EXPECT_FALSE(nav().hasNavMesh());
    bool named = false;
    for (const std::string& line : bf::Debug::RecentLines())
      named = named || (line.find("'Desert floor'") != std::string::npos && line.find(c.field) != std::string::npos);
    EXPECT_TRUE(named);
    // Destroyed at once because no frame runs between cases, and a leftover surface would join the
    // next build.
    engine.DestroyImmediate(&s->gameObject());
  }
}

// Nothing here calls BuildNavMesh: the frame after the surface appears must build the mesh, and
// the frames after its removal must drop it.
TEST_F(NavMesh, ASurfaceAddedDuringPlayIsBuiltAtTheNextFrame) {
  Frames(1);
  EXPECT_FALSE(nav().hasNavMesh());
  bf::NavMeshSurface* ground = Ground();
  Frames(1);
  EXPECT_TRUE(nav().hasNavMesh());
  bf::Destroy(&ground->gameObject());
  Frames(2);
  EXPECT_FALSE(nav().hasNavMesh());
}

// Scenes built whole and activated the way the scene loader does it.
class SceneMeshes : public NavMesh {
 protected:
  std::unique_ptr<bf::Scene> Battlefield(const char* name, float groundX, bool withAgent) {
    auto scene = std::make_unique<bf::Scene>(name);
    bf::GameObject* g = scene->CreateObject("Ground");
    g->BeginConstruction();
    g->transform().setPosition({groundX, 0, 0});
    g->AddComponent<bf::NavMeshSurface>()->size = {20, 0, 20};
    if (withAgent) {
      bf::GameObject* u = scene->CreateObject("Knight");
      u->BeginConstruction();
      // Starts 0.4 m above the ground so that the snap onto the mesh can be seen in the height.
      u->transform().setPosition({groundX + 2, 0.4f, 1});
      u->AddComponent<bf::NavMeshAgent>();
    }
    return scene;
  }
};

TEST_F(SceneMeshes, EachActivatedSceneGetsItsOwnMeshAndAnEmptySceneNone) {
  nav();
  engine.ReplaceActiveScene(Battlefield("Desert", 0, true));
  ASSERT_TRUE(nav().hasNavMesh());
  EXPECT_TRUE(Walkable({0, 0, 0}));
  EXPECT_EQ(nav().crowdAgentCount(), 1);
  auto* knight = bf::GameObject::Find("Knight")->GetComponent<bf::NavMeshAgent>();
  EXPECT_TRUE(knight->isOnNavMesh());
  EXPECT_NEAR(knight->transform().position().y, 0, 0.02f);  // snapped onto the ground

  // The new mesh must replace the old one rather than join it, and the knight must leave both the
  // crowd and the list of registered agents with its scene.
  engine.ReplaceActiveScene(Battlefield("Forest", 100, false));
  EXPECT_FALSE(Walkable({0, 0, 0}));
  EXPECT_TRUE(Walkable({100, 0, 0}));
  EXPECT_EQ(nav().crowdAgentCount(), 0);
  EXPECT_EQ(nav().registeredAgentCount(), 0u);

  engine.ReplaceActiveScene(std::make_unique<bf::Scene>("Menu"));
  EXPECT_FALSE(nav().hasNavMesh());
  Frames(2);
  EXPECT_FALSE(nav().hasNavMesh());
}

}  // namespace
