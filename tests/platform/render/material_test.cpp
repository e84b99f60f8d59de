// Materials and mesh renderers as designers write them in template files.
#include "platform/render/material.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../assets/asset_fixture.h"
#include "platform/assets/prefab.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"

namespace bf {
namespace {

// Reads materials from JSON text in the forms a template may use and checks the result or the
// error. SetUp puts a shared material and a one-pixel texture into the assets folder for the texts
// to name. Read then decodes a text over a red material and hands back both the material and the
// errors. The last test goes through a whole prefab instead, to reach the mesh name of a
// MeshRenderer.
struct MaterialFile : ::testing::Test {
  bftest::AssetEngine assets;
  void SetUp() override {
    assets.files.Write("resources/Materials/Grass.json", R"({"type": "Material", "color": "#4a8c3f", "texture": "noise"})");
    RgbaImage tiny;
    tiny.width = tiny.height = 1;
    tiny.rgba = {10, 20, 30, 255};
    std::filesystem::create_directories(assets.files.path() / "textures");
    // A failed ASSERT here keeps the test body from running without its texture.
    ASSERT_TRUE(WritePng((assets.files.path() / "textures" / "Banner.png").string(), tiny, nullptr));
    assets.install();
  }
  // The material read from text, starting from a red one; the errors in errors.
  Material Read(const std::string& text, std::vector<std::string>& errors) {
    Material m;
    // Red differs from the colours the tests' texts set, so a value left alone by a failed read
    // can be recognised.
    m.color = {1, 0, 0, 1};
    LoadContext ctx;
    // Only a label for the error messages; no such file is written.
    ctx.file = "prefabs/Knight.json";
    ctx.assets = assets.db;
    JsonCodec<Material>::Read(m, json::parse(text), ctx, "/components/0/material");
    errors = ctx.errors;
    return m;
  }
};

TEST_F(MaterialFile, ReadsEveryFormADesignerWrites) {
  std::vector<std::string> errors;
  Material colourOnly = Read(R"("#3366ff")", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_NEAR(colourOnly.color.b, 1.0f, 1e-3f);
  EXPECT_NEAR(colourOnly.color.g, 0.4f, 1e-3f);

  Material full = Read(R"({"color": [0, 1, 0, 0.5], "texture": "Banner", "tiling": [4, 2], "transparent": true, "unlit": true})", errors);
  // front() is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(full.texture, "Banner");
  EXPECT_EQ(full.tiling, Vector2(4, 2));
  EXPECT_TRUE(full.transparent);
  EXPECT_TRUE(full.unlit);
  EXPECT_FLOAT_EQ(full.color.a, 0.5f);

  Material shared = Read(R"("Materials/Grass")", errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(shared.texture, "noise");
  EXPECT_NEAR(shared.color.g, 0x8c / 255.0f, 1e-3f);
}

TEST_F(MaterialFile, BadValuesAreReportedAtTheirPathAndChangeNothing) {
  struct Case {
    const char* text;
    // Follows /components/0 in the error. A wrong key or field is named in the path, while a value
    // that is wrong as a whole is reported at /material itself.
    const char* where;
    const char* what;
  };
  const Case cases[] = {
      {R"({"colour": "#ffffff"})", "/material/colour", "colour"},
      {R"({"texture": "../../etc/passwd"})", "/material/texture", "not a name inside the assets folder"},
      {R"({"texture": "Missing"})", "/material/texture", "no texture \"Missing\""},
      {R"("Materials/Nothing")", "/material", "Materials/Nothing"},
      {R"(42)", "/material", "expected a material"},
      {R"("#12345")", "/material", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    const Material m = Read(c.text, errors);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find("prefabs/Knight.json: /components/0" + std::string(c.where)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
    // Still the red that Read starts with: the rejected text left no colour behind.
    EXPECT_EQ(m.color, (Color{1, 0, 0, 1})) << c.text;
    EXPECT_TRUE(m.texture.empty()) << c.text;
  }
}

TEST_F(MaterialFile, AnUnknownMeshNameListsTheShapesThereAre) {
  assets.files.Write("prefabs/Blob.json",
                     R"({"name": "Blob", "components": [{"type": "MeshRenderer", "mesh": "dodecahedron"}]})");
  LoadContext ctx;
  ctx.assets = assets.db;
  auto prefab = assets.db->FindPrefab("Blob");
  ASSERT_NE(prefab, nullptr);
  Scene scratch("Scratch");
  BuildPrefab(*prefab, nullptr, scratch, ctx, "");
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("/components/0/mesh"), std::string::npos) << ctx.errors[0];
  // One known shape stands for the whole list in the message.
  EXPECT_NE(ctx.errors[0].find("capsule"), std::string::npos) << ctx.errors[0];
}

}  // namespace
}  // namespace bf
