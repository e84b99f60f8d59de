// Groups drawn as one: a model outside every view is left out whole, far away it keeps only its
// larger parts, and its renderers follow it however the hierarchy is built, changed or torn down.
#include "platform/render/lod_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../assets/asset_fixture.h"
#include "platform/assets/prefab.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer_registry.h"
#include "platform/render/shadow_fit.h"

namespace bf::testing {
namespace {

// Checks what a LodGroup keeps out of the draw list and which renderers belong to it. Unit builds
// a two-part model with a group on its root; Collected gathers the scene for one fixed camera and
// counts the instances that got through. The culling tests place units and compare those counts,
// while the membership tests read the lists of the group and the registry after parts move or
// groups are switched. The last test loads groups from prefab JSON and looks at the reported
// errors.
constexpr float kFarDistance = 30.0f;

class LodGroupTest : public ::testing::Test {
 protected:
  Engine engine_;

  // A unit: a group on its root, a broad body and a thin blade below it.
  GameObject* Unit(const Vector3& at, bool groupFirst = true) {
    // With groupFirst false the parts exist before the group does, so both orders of joining can
    // be tested.
    GameObject* root = CreateGameObject("Unit");
    root->transform().setPosition(at);
    if (groupFirst) AddGroup(*root);
    Part(*root, "Body", {0.6f, 1.0f, 0.5f});
    Part(*root, "Blade", {0.05f, 0.9f, 0.05f});
    if (!groupFirst) AddGroup(*root);
    return root;
  }
  static LodGroup* AddGroup(GameObject& o) {
    auto* g = o.AddComponent<LodGroup>();
    // With a radius of 1.5 the sphere spans heights -0.5 to 2.5, around parts that sit at height
    // 1.
    g->center = {0, 1, 0};
    g->radius = 1.5f;
    g->farDistance = kFarDistance;
    return g;
  }
  static MeshRenderer* Part(GameObject& parent, const char* name, const Vector3& scale) {
    GameObject* o = CreateGameObject(name, &parent.transform());
    o->transform().setLocalPosition({0, 1, 0});
    o->transform().setLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = "box";
    return r;
  }

  // Looking down +z from z = -10 at eye height.
  static ViewSetup View() { return ViewSetup::LookingAt({0, 1, -10}, {0, 1, 0}, 60.0f, 1.0f, 0.3f, 500.0f); }

  static size_t Instances(const DrawList& list) {
    // Counts models and not batches, because one batch can hold several instances.
    size_t n = 0;
    for (const MeshBatch& b : list.opaque) n += b.models.size();
    return n;
  }
  static size_t Collected(const LightSetup& light = {}) {
    DrawList list;
    list.CollectScene(VisibleRegion::Of({View()}, light));
    return Instances(list);
  }
  static size_t CollectedWithoutRegion() {
    DrawList list;
    list.CollectScene();
    return Instances(list);
  }
};

TEST_F(LodGroupTest, AUnitInViewIsDrawnWholeAndOneOutsideEveryViewNotAtAll) {
  Unit({0, 0, 0});
  GameObject* aside = Unit({80, 0, 0});
  EXPECT_EQ(Collected(), 2u);
  EXPECT_EQ(CollectedWithoutRegion(), 4u) << "without a region nothing is left out";

  // Now 15 m ahead of the eye, where the view reaches 8.66 m to the side, and nearer than the far
  // distance.
  aside->transform().setPosition({1, 0, 5});
  EXPECT_EQ(Collected(), 4u) << "a unit walking into the view is drawn again";
}

TEST_F(LodGroupTest, AUnitJustOutsideTheViewStaysWhileItsSphereReachesIn) {
  // The view's half-angle is 30 degrees: at 10 m in front the edge is 5.77 m to the side. The
  // body sits beyond it, but the sphere (1.5 m) reaches back in.
  Unit({6.5f, 0, 0});
  // The centre lies (6.5 - 5.77) * cos 30 degrees, about 0.63 m, outside the side plane, which is
  // less than the radius of 1.5.
  EXPECT_EQ(Collected(), 2u);
}

TEST_F(LodGroupTest, AUnitOutsideTheViewIsKeptWhereItsShadowCanFallIntoIt) {
  LightSetup sun;
  sun.shadows = true;
  sun.direction = glm::normalize(Vector3(1, -1, 0));  // from the -x side
  const Frustum view(View().viewProjection());
  const Frustum shadow(FitShadowProjection(View(), sun).viewProjection);
  // Toward the sun from the view, a place the camera does not see but the shadow box holds.
  float x = -6;
  while (x > -200 && !(shadow.IntersectsSphere({x, 1, 10}, 0.1f) && !view.IntersectsSphere({x, 1, 10}, 2.5f))) x -= 0.5f;
  ASSERT_GT(x, -200) << "no place outside the view in the shadow box";
  // The group's centre is (x, 1, 9), 1 m from the point searched. Its 1.5 m sphere therefore fits
  // inside the 2.5 m one found outside the view, and it contains the 0.1 m one found in the shadow
  // box, so both findings hold for the unit.
  Unit({x, 0, 9});

  EXPECT_EQ(Collected(sun), 2u);
  EXPECT_EQ(Collected(), 0u) << "without shadows it is left out";
}

TEST_F(LodGroupTest, BeyondItsFarDistanceAUnitKeepsOnlyItsLargerParts) {
  struct Case {
    float z;            // in front of the eye at z = -10
    float farDistance;  // of the unit's group
    size_t drawn;
  };
  // The eye is at z = -10, so the units stand 10, 50, 50 and 25 m away. Only the second is beyond
  // a far distance of 30 and loses a part; a far distance of 0 turns the reduction off.
  for (const Case& c : {Case{0, kFarDistance, 2}, Case{40, kFarDistance, 1}, Case{40, 0, 2}, Case{15, kFarDistance, 2}}) {
    SCOPED_TRACE(::testing::Message() << "unit at z " << c.z << ", far distance " << c.farDistance);
    GameObject* unit = Unit({0, 0, c.z});
    unit->GetComponent<LodGroup>()->farDistance = c.farDistance;
    EXPECT_EQ(Collected(), c.drawn);
    // Removed at once, or it would add to the next case's count.
    engine_.DestroyImmediate(unit);
  }
}

TEST_F(LodGroupTest, RenderersJoinTheNearestGroupWhicheverIsEnabledFirst) {
  for (bool groupFirst : {true, false}) {
    SCOPED_TRACE(groupFirst ? "group enabled first" : "parts enabled first");
    GameObject* unit = Unit({0, 0, 0}, groupFirst);
    const RendererRegistry* registry = RendererRegistry::Find();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(unit->GetComponent<LodGroup>()->renderers().size(), 2u);
    // A renderer is listed by its group or by the registry, not by both.
    EXPECT_TRUE(registry->meshRenderers().empty());
    engine_.DestroyImmediate(unit);
    EXPECT_TRUE(registry->meshRenderers().empty());
    EXPECT_TRUE(registry->lodGroups().empty());
  }
}

TEST_F(LodGroupTest, AnInnerGroupKeepsItsOwnPartsAndHandsThemOnWhenItGoes) {
  GameObject* unit = Unit({0, 0, 0});
  GameObject* rider = CreateGameObject("Rider", &unit->transform());
  LodGroup* inner = AddGroup(*rider);
  Part(*rider, "Helmet", {0.5f, 0.5f, 0.5f});
  LodGroup* outer = unit->GetComponent<LodGroup>();
  EXPECT_EQ(outer->renderers().size(), 2u);
  EXPECT_EQ(inner->renderers().size(), 1u);

  // The helmet passes to the next group up, 2 + 1 = 3, and the inner group claims it back when
  // enabled again.
  inner->setEnabled(false);
  EXPECT_EQ(outer->renderers().size(), 3u);
  inner->setEnabled(true);
  EXPECT_EQ(inner->renderers().size(), 1u);
  EXPECT_EQ(outer->renderers().size(), 2u);
}

TEST_F(LodGroupTest, WithoutItsGroupAUnitIsDrawnWhereverItIs) {
  GameObject* unit = Unit({80, 0, 0});
  EXPECT_EQ(Collected(), 0u);
  unit->GetComponent<LodGroup>()->setEnabled(false);
  EXPECT_EQ(Collected(), 2u) << "its parts are plain renderers again, culled one by one later";
  EXPECT_EQ(RendererRegistry::Find()->meshRenderers().size(), 2u);
}

TEST_F(LodGroupTest, APartGivenAnotherParentLeavesTheGroupOrJoinsOne) {
  GameObject* unit = Unit({80, 0, 0});
  GameObject* loose = CreateGameObject("Loose");
  loose->transform().setPosition({0, 0, 0});
  // Child 1 is the blade, because Unit adds the body first.
  GameObject* blade = &unit->transform().GetChild(1)->gameObject();

  // With false the blade keeps its local position, so it moves with its new parent from x = 80 to
  // (0, 1, 0).
  blade->transform().SetParent(&loose->transform(), false);
  EXPECT_EQ(unit->GetComponent<LodGroup>()->renderers().size(), 1u);
  EXPECT_EQ(Collected(), 1u) << "the blade, now in view and in no group, is drawn";

  blade->transform().SetParent(&unit->transform(), false);
  EXPECT_EQ(unit->GetComponent<LodGroup>()->renderers().size(), 2u);
  EXPECT_EQ(Collected(), 0u);
}

TEST(LodGroupFile, ImpossibleGroupsAreReportedAtTheirField) {
  struct Case {
    const char* fields;
    const char* field;  // empty: loads clean
  };
  const Case cases[] = {{R"("radius": 0)", "radius"},
                        {R"("radius": -2)", "radius"},
                        {R"("farDistance": -1)", "farDistance"},
                        {R"("farMinPartSize": -0.1)", "farMinPartSize"},
                        {R"("center": [0, 1.1, 0], "radius": 2.2, "farDistance": 70, "farMinPartSize": 0.25)", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // A fresh database for each case, since the cases all write the same prefab name.
    bftest::AssetEngine assets;
    assets.install();
    assets.files.Write("prefabs/Unit.json",
                       R"({"name": "Unit", "components": [{"type": "LodGroup", )" + std::string(c.fields) + "}]}");
    LoadContext ctx;
    ctx.assets = assets.db;
    Scene scratch("Scratch");
    BuildPrefab(*assets.db->FindPrefab("Unit"), nullptr, scratch, ctx, "");
    if (!*c.field) {
      EXPECT_TRUE(ctx.errors.empty());
      continue;
    }
    // An ASSERT because the next line reads the first error; exactly one also shows that a bad
    // field sets off no further reports.
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("/components/0/" + std::string(c.field)), std::string::npos) << ctx.errors[0];
  }
}

}  // namespace
}  // namespace bf::testing
