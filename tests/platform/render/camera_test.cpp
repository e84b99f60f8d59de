// Cameras as scene files describe them, and how a camera frames its picture when something covers
// an edge of the screen.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "../assets/asset_fixture.h"
#include "platform/assets/prefab.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"

namespace bf {
namespace {

std::vector<std::string> Errors(bftest::AssetEngine& assets, const std::string& cameraFields) {
  assets.files.Write("prefabs/Rig.json",
                     R"({"name": "Rig", "components": [{"type": "Camera", )" + cameraFields + "}]}");
  LoadContext ctx;
  ctx.assets = assets.db;
  Scene scratch("Scratch");
  BuildPrefab(*assets.db->FindPrefab("Rig"), nullptr, scratch, ctx, "");
  return ctx.errors;
}

TEST(CameraFile, ImpossibleLensesAreReportedAtTheirField) {
  struct Case {
    const char* fields;
    const char* field;
  };
  const Case cases[] = {{R"("fieldOfView": 0)", "fieldOfView"},
                        {R"("fieldOfView": 180)", "fieldOfView"},
                        {R"("nearClipPlane": 0)", "nearClipPlane"},
                        {R"("nearClipPlane": 10, "farClipPlane": 5)", "farClipPlane"},
                        {R"("clearFlags": "Skybox")", "clearFlags"}};
  for (const Case& c : cases) {
    bftest::AssetEngine assets;
    assets.install();
    const auto errors = Errors(assets, c.fields);
    ASSERT_EQ(errors.size(), 1u) << c.fields;
    EXPECT_NE(errors[0].find("/components/0/" + std::string(c.field)), std::string::npos) << errors[0];
  }
}

TEST(CameraFile, AGoodCameraLoads) {
  bftest::AssetEngine assets;
  assets.install();
  EXPECT_TRUE(Errors(assets, R"("fieldOfView": 40, "depth": 1, "clearFlags": "Depth", "backgroundColor": "#87ceeb")").empty());
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

// Pixels covered along the bottom (x) and the top (y) edge.
struct CoveredEdges {
  float x, y;
};
void PrintTo(const CoveredEdges& c, std::ostream* out) { *out << "bottom " << c.x << ", top " << c.y; }

// A camera at the origin looking along +z on a 1080x1920 screen, with covered edges.
class CoveredCamera : public ::testing::TestWithParam<CoveredEdges> {
 protected:
  CoveredCamera() {
    Screen::SetSize(1080, 1920);
    camera = CreateGameObject("Camera")->AddComponent<Camera>();
    camera->coveredBottom = GetParam().x;
    camera->coveredTop = GetParam().y;
  }
  ~CoveredCamera() override { Screen::SetSize(1920, 1080); }

  // Where the camera puts a world point on the screen, worked out from the matrices the
  // renderer draws with.
  Vector2 Drawn(const Vector3& world) const {
    const Vector4 clip = camera->projectionMatrix() * camera->viewMatrix() * Vector4(world, 1);
    return {(clip.x / clip.w + 1) * 0.5f * 1080.0f, (clip.y / clip.w + 1) * 0.5f * 1920.0f};
  }

  Engine engine;
  Camera* camera = nullptr;
};

TEST_P(CoveredCamera, TheFieldOfViewSpansTheScreenBetweenTheCoveredEdges) {
  const float bottom = GetParam().x, top = 1920.0f - GetParam().y;
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  // The lower and upper edges of the field of view, ten units ahead.
  const Vector3 low{0, -10 * tanHalf, 10}, high{0, 10 * tanHalf, 10};
  EXPECT_NEAR(camera->WorldToScreenPoint(low).y, bottom, 0.5f);
  EXPECT_NEAR(camera->WorldToScreenPoint(high).y, top, 0.5f);
  EXPECT_NEAR(camera->WorldToScreenPoint(low).x, 540, 0.5f);
  // The picture keeps its proportions: a square ahead shows square.
  const Vector3 a = camera->WorldToScreenPoint({-1, -1, 10}), b = camera->WorldToScreenPoint({1, 1, 10});
  EXPECT_NEAR(b.x - a.x, b.y - a.y, 0.01f);
}

TEST_P(CoveredCamera, DrawingTapsAndProjectionAgree) {
  for (const Vector3 world : {Vector3{0, 0, 5}, Vector3{2, -3, 8}, Vector3{-4, 6, 20}}) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const Vector2 drawn = Drawn(world);
    EXPECT_NEAR(drawn.x, screen.x, 0.05f);
    EXPECT_NEAR(drawn.y, screen.y, 0.05f);
    // A tap there hits the point.
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    const Vector3 along = ray.origin + ray.direction * glm::length(world - ray.origin);
    EXPECT_NEAR(glm::length(along - world), 0, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, CoveredCamera,
                         ::testing::Values(CoveredEdges{0, 0}, CoveredEdges{140, 0}, CoveredEdges{0, 200}, CoveredEdges{300, 120}),
                         [](const auto& info) {
                           return "bottom" + std::to_string(static_cast<int>(info.param.x)) + "top" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace bf

// Which camera draws and which one is main, as cameras come, switch off and go.
namespace bf {
namespace {

Camera* MakeCamera(const char* name, float depth, const char* tag = "Untagged") {
  GameObject* o = CreateGameObject(name);
  o->tag = tag;
  auto* c = o->AddComponent<Camera>();
  c->depth = depth;
  return c;
}

TEST(CameraChoice, TheTaggedCameraIsMainAndTheOthersDrawByDepth) {
  Engine engine;
  Camera* overlay = MakeCamera("Overlay", 5);
  Camera* world = MakeCamera("World", 0, "MainCamera");
  Camera* sky = MakeCamera("Sky", -1);
  EXPECT_EQ(Camera::main(), world);
  EXPECT_EQ(Camera::allInDrawOrder(), (std::vector<Camera*>{sky, world, overlay}));
}

TEST(CameraChoice, AnOffOrGoneCameraNeitherDrawsNorIsMain) {
  Engine engine;
  Camera* first = MakeCamera("First", 0);
  Camera* tagged = MakeCamera("Tagged", 1, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);

  tagged->setEnabled(false);
  EXPECT_EQ(Camera::main(), first) << "without its tagged camera the first one leads";
  tagged->setEnabled(true);
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::allInDrawOrder(), (std::vector<Camera*>{first}));
  tagged->gameObject().SetActive(true);

  Destroy(&tagged->gameObject());
  EXPECT_EQ(Camera::main(), first) << "a camera on its way out no longer leads";
  engine.Step(1.0f / 60);
  Destroy(&first->gameObject());
  engine.Step(1.0f / 60);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allInDrawOrder().empty());
  Camera* late = MakeCamera("Late", 0);
  EXPECT_EQ(Camera::main(), late);
}

}  // namespace
}  // namespace bf
