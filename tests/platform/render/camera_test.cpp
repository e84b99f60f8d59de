// Cameras as scene files describe them.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "../assets/asset_fixture.h"
#include "platform/assets/prefab.h"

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
