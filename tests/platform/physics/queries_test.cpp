// Ray casts, overlap spheres and taps on colliders through the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../support/test_name.h"
#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"

namespace {

using bftest::PhysicsTest;

// Layers by the engine's built-in names: 0 Default, 2 Ignore Raycast, 4 Water, 5 UI.
class Queries : public PhysicsTest {
 protected:
  // The box keeps its default size of 1, so its faces lie 0.5 from the centre; the distances in
  // the tests below rest on that.
  bf::GameObject* box(const std::string& name, const bf::Vector3& at, int layer = 0, bool trigger = false) {
    bf::GameObject* o = object(name, at);
    o->layer = layer;
    o->AddComponent<bf::BoxCollider>()->isTrigger = trigger;
    return o;
  }
};

TEST_F(Queries, RayDownHitsTheNearestColliderWithPointNormalAndDistance) {
  ground(0.0f);
  box("Crate", {3, 0.5f, 0});
  bf::RaycastHit hit;
  ASSERT_TRUE(bf::Physics::Raycast({3, 100, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Crate");
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  // The crate's top is at 0.5 + 0.5 = 1, and 100 - 1 = 99. The second ray, at x = -3, passes
  // beside the crate and reaches the ground.
  EXPECT_NEAR(hit.distance, 99.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  ASSERT_TRUE(bf::Physics::Raycast({-3, 100, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Ground");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

struct MaskCase {
  const char* what;
  // One bit for each layer number: 1 << 2 asks for layer 2, and 0 asks for no layer.
  int mask;
  float maxDistance;
  const char* expected;  // nullptr: no hit
};
void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.what; }

class RayMasks : public Queries, public ::testing::WithParamInterface<MaskCase> {};

// Three boxes stand under one ray from height 10, with their tops at 6.5, 4.5 and 0.5. The mask
// decides which of them stops the ray, and the reach must cover the distance to that top.
TEST_P(RayMasks, PickOnlyTheLayersAndTheReachAsked) {
  const MaskCase& c = GetParam();
  box("Water", {0, 6, 0}, 4);
  box("Ignored", {0, 4, 0}, 2);
  box("Floor", {0, 0, 0}, 0);
  bf::RaycastHit hit;
  const bool found = bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, c.maxDistance, c.mask);
  if (!c.expected) {
    // The name is read only after a hit, because a miss gives no collider to ask.
    EXPECT_FALSE(found) << c.what << " hit " << (found ? hit.collider->name() : "");
  } else {
    ASSERT_TRUE(found) << c.what;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
  }
}

// The floor's top is 10 - 0.5 = 9.5 away, so a reach of 9 misses it and 9.6 is enough.
INSTANTIATE_TEST_SUITE_P(
    All, RayMasks,
    ::testing::Values(MaskCase{"default skips Ignore Raycast only", bf::Physics::DefaultRaycastLayers, bf::kInfinity, "Water"},
                      MaskCase{"one layer", 1 << 0, bf::kInfinity, "Floor"},
                      MaskCase{"all layers", bf::Physics::AllLayers, bf::kInfinity, "Water"},
                      MaskCase{"ignored layer when asked", 1 << 2, bf::kInfinity, "Ignored"},
                      MaskCase{"too short to reach the floor", 1 << 0, 9.0f, nullptr},
                      MaskCase{"just long enough", 1 << 0, 9.6f, "Floor"},
                      MaskCase{"no layer at all", 0, bf::kInfinity, nullptr}),
    [](const auto& info) { return bftest::TestName(info.param.what); });

TEST_F(Queries, BrokenRaysAndSpheresFindNothing) {
  box("Floor", {0, 0, 0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  bf::RaycastHit hit;
  EXPECT_FALSE(bf::Physics::Raycast({0, 10, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(bf::Physics::Raycast({nan, 10, 0}, {0, -1, 0}, hit));
  EXPECT_FALSE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, -1.0f));
  EXPECT_FALSE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, nan));
  EXPECT_TRUE(bf::Physics::OverlapSphere({0, nan, 0}, 1).empty());
  EXPECT_TRUE(bf::Physics::OverlapSphere({0, 0, 0}, nan).empty());
  // An infinite radius is valid, unlike NaN: it finds the floor 50 units below.
  EXPECT_EQ(bf::Physics::OverlapSphere({0, 50, 0}, bf::kInfinity).size(), 1u);
  EXPECT_TRUE(bf::Physics::Raycast({0, 10, 0}, {0, -3, 0}, hit)) << "a long direction is fine";
  // The distance is in world units, 10 - 0.5 = 9.5, and is not divided by the direction's length
  // of 3.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(Queries, TriggersAreHitUnlessQueriesAreToldToSkipThem) {
  box("Zone", {0, 5, 0}, 0, true);
  box("Floor", {0, 0, 0});
  bf::RaycastHit hit;
  ASSERT_TRUE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Zone");
  // The setting takes effect from the next query on, so the same ray now passes through the zone
  // to the floor.
  bf::Physics::setQueriesHitTriggers(false);
  ASSERT_TRUE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Floor");
}

TEST_F(Queries, RaycastAllListsEachColliderOnceNearestFirst) {
  box("Top", {0, 6, 0});
  box("Middle", {0, 3, 0});
  box("Bottom", {0, 0, 0});
  box("Aside", {5, 3, 0});
  // The box at x = 5 begins at 4.5, so the ray along x = 0 misses it and three hits remain.
  auto hits = bf::Physics::RaycastAll(bf::Ray{{0, 10, 0}, {0, -1, 0}});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->name(), "Top");
  EXPECT_EQ(hits[1].collider->name(), "Middle");
  EXPECT_EQ(hits[2].collider->name(), "Bottom");
  EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(Queries, ColliderSwitchedOffOrOnAnInactiveObjectIsNotThere) {
  bf::GameObject* crate = box("Crate", {0, 0, 0});
  EXPECT_TRUE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
  // No step runs between the switches and the rays: a query must see the new state at once.
  crate->GetComponent<bf::BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
  crate->GetComponent<bf::BoxCollider>()->setEnabled(true);
  EXPECT_TRUE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
  crate->SetActive(false);
  EXPECT_FALSE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
  EXPECT_TRUE(bf::Physics::OverlapSphere({0, 0, 0}, 3).empty());
}

TEST_F(Queries, CollidersFollowTheirTransformScaleAndParent) {
  bf::GameObject* parent = object("Parent", {10, 0, 0});
  parent->transform().setLocalScale({2, 2, 2});
  bf::GameObject* child = engine.CreateGameObject("Child", &parent->transform());
  child->transform().setLocalPosition({1, 0, 0});  // world x = 12
  child->AddComponent<bf::SphereCollider>()->radius = 0.5f;  // world radius 1
  bf::RaycastHit hit;
  ASSERT_TRUE(bf::Physics::Raycast({12, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  step(1);
  // Moves only the parent. The child's collider must follow to x = -10 + 1 * 2 = -8 without its
  // own transform being set.
  parent->transform().setPosition({-10, 0, 0});
  step(1);
  EXPECT_FALSE(bf::Physics::Raycast({12, 10, 0}, {0, -1, 0}));
  EXPECT_TRUE(bf::Physics::Raycast({-8, 10, 0}, {0, -1, 0}));
  const bf::Bounds b = child->GetComponent<bf::SphereCollider>()->bounds();
  EXPECT_NEAR(b.center.x, -8.0f, 1e-3f);
  // The local radius of 0.5 is doubled by the parent's scale, so the bounds are 2 high.
  EXPECT_NEAR(b.size().y, 2.0f, 1e-3f);
}

TEST_F(Queries, RayOntoUnevenMeshGround) {
  bf::GameObject* hill = object("Hill", {0, 0, 0});
  auto* mesh = hill->AddComponent<bf::MeshCollider>();
  // A ridge: two slopes meeting at height 2 above x = 0.
  mesh->SetMesh({{-4, 0, -4}, {0, 2, -4}, {4, 0, -4}, {-4, 0, 4}, {0, 2, 4}, {4, 0, 4}},
                {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5});
  bf::RaycastHit hit;
  // At x = 2 the slope from height 2 down to 0 at x = 4 is halfway, at 1. The point lies exactly
  // on the edge shared by two triangles, where a gap would let the ray through.
  ASSERT_TRUE(bf::Physics::Raycast({2, 100, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  ASSERT_TRUE(bf::Physics::Raycast({-1, 100, 1}, {0, -1, 0}, hit));
  // One unit from the ridge on a slope 4 wide: 2 * (1 - 1/4) = 1.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(Queries, BadMeshDataIsLeftOutWithOneClearLine) {
  bf::GameObject* hill = object("Hill", {0, 0, 0});
  auto* mesh = hill->AddComponent<bf::MeshCollider>();
  // Three vertices allow the indices 0 to 2, so 7 points past the end.
  mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
  // Cleared after SetMesh, so the line checked below must come from the query that first needs the
  // mesh.
  bf::Debug::ClearRecent();
  EXPECT_FALSE(bf::Physics::Raycast({0.2f, 10, 0.2f}, {0, -1, 0}));
  const auto lines = bf::Debug::RecentLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Hill"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("index 2 is 7"), std::string::npos) << lines.back();
}

TEST_F(Queries, OverlapSphereFindsTouchingCollidersOnTheAskedLayers) {
  box("Near", {1.2f, 0, 0});      // its face at 0.7: inside a radius of 1
  box("Far", {2.0f, 0, 0});       // its face at 1.5: outside
  box("Water", {0, 0, 1.2f}, 4);  // inside, on layer 4
  bf::Rigidbody* rb = ball("Ball", {0, -1.2f, 0});
  rb->useGravity = false;
  std::vector<std::string> names;
  for (bf::Collider* c : bf::Physics::OverlapSphere({0, 0, 0}, 1.0f)) names.push_back(c->name());
  // Only the set of names matters in this test, so sorting takes the query's order out of it.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Ball", "Near", "Water"}));
  auto onlyWater = bf::Physics::OverlapSphere({0, 0, 0}, 1.0f, 1 << 4);
  ASSERT_EQ(onlyWater.size(), 1u);
  EXPECT_EQ(onlyWater[0]->name(), "Water");
  // The tiny sphere lies wholly inside the Near box, which shows that the inside counts as well as
  // the surface.
  EXPECT_TRUE(bf::Physics::CheckSphere({1.2f, 0, 0}, 0.01f));
  EXPECT_FALSE(bf::Physics::CheckSphere({0, 5, 0}, 1.0f));
}

// Spells and cannon balls deal with what they find in the order it is listed: that order must
// not hang on where Bullet's box tree happens to keep each collider after they moved around.
TEST_F(Queries, OverlapSphereListsCollidersInTheOrderTheyWereMade) {
  constexpr int kCount = 12;
  std::vector<bf::GameObject*> boxes;
  std::vector<std::string> made;
  for (int i = 0; i < kCount; ++i) {
    // 5 and 12 share no factor, so i * 5 % 12 uses every place once: boxes 0, 1, 2 go to places 0,
    // 5, 10. The order round the ring thus differs from the order of making.
    const float angle = static_cast<float>((i * 5) % kCount) * 6.2831853f / kCount;
    boxes.push_back(box("Box" + std::to_string(i), {3 * std::cos(angle), 0, 3 * std::sin(angle)}));
    made.push_back(boxes.back()->name);
  }
  // Returns the names just as the query lists them, unsorted, because the order is what is being
  // tested.
  auto listed = [] {
    std::vector<std::string> names;
    for (bf::Collider* c : bf::Physics::OverlapSphere({0, 0, 0}, 10.0f)) names.push_back(c->name());
    return names;
  };
  EXPECT_EQ(listed(), made);
  // Walk them round the ring, one place a step, and far away and back, so the tree is rebuilt.
  for (int round = 0; round < 6; ++round) {
    // Saved before the loop overwrites it, since the last box needs it to close the ring.
    const bf::Vector3 first = boxes.front()->transform().position();
    // Runs upwards, so box i + 1 still has its old position when box i takes it over.
    for (int i = 0; i + 1 < kCount; ++i) boxes[i]->transform().setPosition(boxes[i + 1]->transform().position());
    boxes.back()->transform().setPosition(first);
    // Sends a different box away in each round, with a step there and another after its return, so
    // that the world takes in both moves.
    boxes[round]->transform().setPosition({500, 0, 500});
    step();
    // Comes back to the centre rather than to its ring place. That is still within the query
    // radius of 10, so all 12 names are expected.
    boxes[round]->transform().setPosition({0, 0, 0});
    step();
    EXPECT_EQ(listed(), made) << "after round " << round;
  }
}

struct Tappable : bf::Component {
  int taps = 0;
  int releases = 0;
  void OnPointerDown() override { ++taps; }
  void OnPointerUp() override { ++releases; }
};

TEST_F(Queries, TapThroughTheMainCameraReachesTheFirstColliderHit) {
  bf::Screen::SetSize(800, 600);
  bf::GameObject* cam = object("Camera", {0, 10, -10});
  cam->tag = "MainCamera";
  cam->AddComponent<bf::Camera>();
  cam->transform().LookAt({0, 0, 0});
  // The ground lies behind the cell on the tap's ray, so a pick that missed the cell would return
  // the ground instead.
  ground(0.0f)->AddComponent<Tappable>();
  bf::GameObject* cell = box("Cell", {0, 0.5f, 0});
  auto* first = cell->AddComponent<Tappable>();
  auto* second = cell->AddComponent<Tappable>();
  auto* off = cell->AddComponent<Tappable>();
  // A disabled component must not hear the tap, while both enabled ones on the same object do.
  off->setEnabled(false);
  step(1);

  // Projects the middle of the cell's top face to pixels, so the tap is sure to aim at the cell
  // whatever the camera's field of view.
  const bf::Vector3 onScreen = cam->GetComponent<bf::Camera>()->WorldToScreenPoint({0, 1, 0});
  EXPECT_EQ(bf::PhysicsPick({onScreen.x, onScreen.y}), cell);
  EXPECT_EQ(first->taps, 1);
  EXPECT_EQ(second->taps, 1);
  EXPECT_EQ(off->taps, 0);
  // The release takes no position: it goes to the object remembered from the tap, and that memory
  // is used up by the call.
  EXPECT_EQ(bf::PhysicsRelease(), cell);
  EXPECT_EQ(first->releases, 1);
  EXPECT_EQ(bf::PhysicsRelease(), nullptr) << "one release per tap";
  EXPECT_EQ(bf::PhysicsPick({1, 599}), nullptr) << "the sky above the ground";
  // A tap that hit nothing leaves nothing to release, so the count below stays at 1.
  EXPECT_EQ(bf::PhysicsRelease(), nullptr);
  EXPECT_EQ(first->releases, 1);
}

// Destroys its own object when tapped, as a cell that is used up might.
struct VanishOnTap : bf::Component {
  void OnPointerDown() override { bf::Engine::current().DestroyImmediate(&gameObject()); }
};

TEST_F(Queries, AnObjectDestroyedByItsOwnTapIsNotReturned) {
  bf::Screen::SetSize(800, 600);
  bf::GameObject* cam = object("Camera", {0, 10, 0});
  cam->AddComponent<bf::Camera>();
  // The camera looks straight down, where an up direction along y would be parallel to the view,
  // so z is given as up.
  cam->transform().LookAt({0, 0, 0}, {0, 0, 1});
  bf::GameObject* cell = box("Cell", {0, 0, 0});
  cell->AddComponent<VanishOnTap>();
  cell->AddComponent<Tappable>();  // its component list is gone before this one's turn
  // The centre of the 800 by 600 screen, right above the cell. The result is null because the cell
  // is gone by the time the calls have been made.
  EXPECT_EQ(bf::PhysicsPick({400, 300}), nullptr);
  EXPECT_EQ(bf::PhysicsRelease(), nullptr);
  // Shows that the tap did reach the cell: the null result above came from its destruction and not
  // from a miss.
  EXPECT_FALSE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

TEST_F(Queries, TapWithoutACameraPicksNothing) {
  box("Cell", {0, 0, 0});
  // Without a camera there is no ray to build from the screen point, so the cell is not found
  // although it exists.
  EXPECT_EQ(bf::PhysicsPick({400, 300}), nullptr);
}

}  // namespace
