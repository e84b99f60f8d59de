// Physics set up from project and scene files: gravity, layers, component fields, bad values.
#include <gtest/gtest.h>

#include "../assets/asset_fixture.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {
// Writes project and scene files in memory, loads them through the scene manager and checks what
// reaches the physics world and the components. The fixture supplies a project with named layers
// and its own gravity, and each test adds the scene it needs before installing the assets and
// loading. Good files are checked through component fields, queries and collider counts. Bad ones
// are built with a load context that collects errors, whose text must name the place in the file.
// This component exists to give the tests a layer mask field to read.
struct MaskHolder : bf::Component {
  bf::LayerMask ground;
};
}  // namespace

// Registers the type under the name the scene files use in "type" and ties the JSON key "ground"
// to the member. Without it the loader could not make a MaskHolder.
BF_COMPONENT(MaskHolder) { t.field("ground", &MaskHolder::ground); }

namespace {

class PhysicsFiles : public ::testing::Test {
 protected:
  bftest::AssetEngine env;
  void SetUp() override {
    // Echo is a global switch, so TearDown turns it back on for the tests that run afterwards.
    bf::Debug::SetEcho(false);
    // A layer's number is its place in the list: Default 0, Ground 1, Units 2. Gravity is a single
    // number here and becomes the y part of the vector.
    env.files.Write("project.json", R"({"scenes": ["Field", "Empty"], "tags": ["Untagged", "Ground"],
        "layers": ["Default", "Ground", "Units"], "gravity": -2.0})");
    env.files.Write("scenes/Empty.json", R"({"objects": []})");
  }
  void TearDown() override { bf::Debug::SetEcho(true); }
  void step(int n) {
    for (int i = 0; i < n; ++i) env.engine.Step(0.02f);
  }
};

TEST_F(PhysicsFiles, GravityLayersAndFieldsComeFromTheFiles) {
  env.files.Write("scenes/Field.json", R"({"objects": [
      {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
      {"name": "Unit", "layer": "Units", "position": [0, 20, 0],
       "components": [{"type": "Rigidbody", "mass": 3, "drag": 0, "constraints": ["FreezeRotationX", "FreezeRotationZ"],
                       "collisionDetectionMode": "Continuous"},
                      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": "Y",
                       "center": [0, 0.9, 0]}]}]})");
  env.install();
  bf::SceneManager::LoadSceneNow("Field");
  EXPECT_EQ(bf::Physics::gravity(), bf::Vector3(0, -2.0f, 0));
  EXPECT_EQ(bf::LayerMask::NameToLayer("Units"), 2);
  // Ground is bit 1 and Units is bit 2, so 0b010 | 0b100 = 0b110. A name the project does not know
  // adds no bit, as the next check shows.
  EXPECT_EQ(bf::LayerMask::GetMask("Ground", "Units"), 0b110);
  EXPECT_EQ(bf::LayerMask::GetMask("Nowhere"), 0);

  bf::GameObject* unit = env.engine.activeScene().FindPath("Unit");
  auto* rb = unit->GetComponent<bf::Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass, 3.0f);
  EXPECT_EQ(rb->constraints, bf::RigidbodyConstraints::FreezeRotationX | bf::RigidbodyConstraints::FreezeRotationZ);
  EXPECT_EQ(rb->collisionDetectionMode, bf::CollisionDetectionMode::Continuous);
  EXPECT_FLOAT_EQ(unit->GetComponent<bf::CapsuleCollider>()->center.y, 0.9f);
  // 50 steps are 1 s, so with no drag the speed reaches 2 m/s downwards. The unit has dropped only
  // about 1 m from height 20 and is still in free fall.
  step(50);
  EXPECT_NEAR(rb->velocity().y, -2.0f, 0.02f);

  bf::RaycastHit hit;
  // The unit hangs above the ground on this same ray, so reaching the ground proves that the mask
  // lets the ray pass through it.
  ASSERT_TRUE(bf::Physics::Raycast({0, 100, 0}, {0, -1, 0}, hit, bf::kInfinity, bf::LayerMask::GetMask("Ground")));
  EXPECT_EQ(hit.collider->name(), "Ground");
  ASSERT_TRUE(bf::Physics::Raycast({0, 100, 0}, {0, -1, 0}, hit, bf::kInfinity, bf::LayerMask::GetMask("Units")));
  EXPECT_EQ(hit.collider->name(), "Unit");
}

TEST_F(PhysicsFiles, LayerMasksReadAsNamesOrNumbers) {
  env.files.Write("scenes/Field.json", R"({"objects": [
      {"name": "Names", "components": [{"type": "MaskHolder", "ground": ["Ground", "Units"]}]},
      {"name": "Name", "components": [{"type": "MaskHolder", "ground": "Units"}]},
      {"name": "Number", "components": [{"type": "MaskHolder", "ground": 9}]}]})");
  env.install();
  bf::SceneManager::LoadSceneNow("Field");
  auto mask = [&](const char* path) { return env.engine.activeScene().FindPath(path)->GetComponent<MaskHolder>()->ground.value; };
  EXPECT_EQ(mask("Names"), 0b110);
  EXPECT_EQ(mask("Name"), 0b100);
  // A number is taken as raw bits: 9 is 0b1001, layers 0 and 3, although the project names no
  // layer 3.
  EXPECT_EQ(mask("Number"), 9);
}

TEST_F(PhysicsFiles, AWorldMadeBeforeTheAssetsFolderTakesTheProjectGravityAtTheFirstScene) {
  // Asking for gravity before install() gives the built-in value, since no project file is in
  // reach yet.
  EXPECT_EQ(bf::Physics::gravity(), bf::Vector3(0, -9.81f, 0));
  env.install();
  bf::SceneManager::LoadSceneNow("Empty");
  EXPECT_EQ(bf::Physics::gravity(), bf::Vector3(0, -2.0f, 0));
  bf::Physics::setGravity({0, -5, 0});
  // The second load must not apply the project value again, or it would undo what code has set in
  // between.
  bf::SceneManager::LoadSceneNow("Empty");
  EXPECT_EQ(bf::Physics::gravity(), bf::Vector3(0, -5.0f, 0)) << "gravity set by code is kept";
}

TEST_F(PhysicsFiles, LeavingASceneTakesItsBodiesAndCollidersOut) {
  env.files.Write("scenes/Field.json", R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider"}]},
      {"name": "Ball", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}]})");
  env.install();
  bf::SceneManager::LoadSceneNow("Field");
  step(2);
  EXPECT_EQ(bf::PhysicsWorld::Get().colliderCount(), 2u);
  EXPECT_EQ(bf::PhysicsWorld::Get().bodyCount(), 1u);
  bf::SceneManager::LoadSceneNow("Empty");
  EXPECT_EQ(bf::PhysicsWorld::Get().colliderCount(), 0u);
  EXPECT_EQ(bf::PhysicsWorld::Get().bodyCount(), 0u);
  // The ray runs down through the place where both objects stood, so a collider left behind would
  // be hit.
  EXPECT_FALSE(bf::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
  // Steps the emptied world, which would use any body or collider that was wrongly kept.
  step(2);
}

struct BadValue {
  // Doubles as the test's name, so it has to be unique and made of letters and digits.
  const char* what;
  // One whole component as JSON text, which the test splices into a scene with a single object.
  const char* component;
  // A part of the message, not all of it, so a case can leave out the path or the ending.
  const char* expectedError;
};
void PrintTo(const BadValue& c, std::ostream* out) { *out << c.what; }

class BadPhysicsValues : public PhysicsFiles, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadPhysicsValues, AreReportedWithFileAndPath) {
  env.files.Write("scenes/Field.json",
                  std::string(R"({"objects": [{"name": "Thing", "components": [)") + GetParam().component + "]}]}");
  env.install();
  bf::LoadContext ctx;
  // Builds the scene directly with a context of its own, so the errors can be read from ctx
  // afterwards.
  bf::SceneManager::BuildScene(*env.db, "Field", ctx);
  // Stops the test when nothing was reported, because front() on an empty list is undefined.
  ASSERT_FALSE(ctx.errors.empty());
  EXPECT_NE(ctx.errors.front().find(GetParam().expectedError), std::string::npos) << ctx.errors.front();
}

// Paths count from 0: "/objects/0/components/0/ground/1" is the second entry of the mask, since
// "Ground" before it is a known layer. In the last case the third index has the value 2, while two
// vertices allow just 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    All, BadPhysicsValues,
    ::testing::Values(
        BadValue{"UnknownConstraint", R"({"type": "Rigidbody", "constraints": ["FreezeSideways"]})",
                 "/objects/0/components/0/constraints/0: unknown constraint \"FreezeSideways\""},
        BadValue{"ConstraintBitOfNoFlag", R"({"type": "Rigidbody", "constraints": 1})",
                 "constraints: constraint bits must be"},
        BadValue{"UnknownLayerInAMask", R"({"type": "MaskHolder", "ground": ["Ground", "Lava"]})",
                 "/objects/0/components/0/ground/1: unknown layer \"Lava\""},
        BadValue{"MaskOfTheWrongType", R"({"type": "MaskHolder", "ground": true})",
                 "ground: expected a list of layer names or a number"},
        BadValue{"ZeroMass", R"({"type": "Rigidbody", "mass": 0})",
                 "/objects/0/components/0/mass: must be above 0 and at most 1e+06 (got 0)"},
        BadValue{"NegativeRadius", R"({"type": "SphereCollider", "radius": -1})",
                 "/objects/0/components/0/radius: must be above 0 and at most 1000 (got -1)"},
        BadValue{"NegativeBoxSize", R"({"type": "BoxCollider", "size": [1, -2, 1]})",
                 "/objects/0/components/0/size/1: must be at least 0 and at most 10000 (got -2)"},
        BadValue{"UnknownCapsuleDirection", R"({"type": "CapsuleCollider", "direction": "W"})",
                 "direction: unknown value \"W\""},
        BadValue{"TriangleIndexPastTheVertices",
                 R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0]], "triangles": [0, 1, 2]})",
                 "/objects/0/components/0/triangles: triangle index 2 is 2, but there are 2 vertices"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
