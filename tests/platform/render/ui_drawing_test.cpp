// The interface drawn over the 3D frame: textures the right way up, tints, blending, clipping,
// and pixels that change when the texture's version does.
#include <memory>

#include "render_fixture.h"

namespace bf::testing {
namespace {

// A 2 × 2 texture: red on the top row, blue on the bottom row.
std::shared_ptr<UiTexture> RedOverBlue() {
  auto t = std::make_shared<UiTexture>();
  t->width = t->height = 2;
  t->rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  // Tests that change the pixels must raise this number, or the renderer keeps the copy it has
  // already uploaded.
  t->version = 1;
  return t;
}

// Without a texture the quad is filled with its plain colour; with one, the colour acts as a tint,
// and the default white leaves the texture unchanged. The clip keeps its default.
UiQuad Quad(const Rect& rect, std::shared_ptr<const UiTexture> texture = nullptr, Color color = {1, 1, 1, 1}) {
  UiQuad q;
  q.rect = rect;
  q.texture = std::move(texture);
  q.color = color;
  return q;
}

// Adds a black background and a quad list to the render fixture. Tests fill ui and call Frame or
// DrawFrame, which reads the list through the registered source.
class UiDrawing : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be checked here
    // before the renderer is used.
    if (IsSkipped()) return;
    AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
    renderer().SetUiSource([this] { return &ui; });
  }
  // As a member the list outlives TearDown, where the engine is destroyed, so the pointer given to
  // the renderer stays valid throughout.
  UiDrawList ui;
};

TEST_F(UiDrawing, TexturesShowTheirTopRowAtTheTop) {
  ui.quads.push_back(Quad({0, 0, 320, 240}, RedOverBlue()));
  const RgbaImage frame = Frame();
  // Heights count from the bottom, so y = 200 is in the upper half and y = 40 in the lower. A
  // flipped texture would swap the two colours.
  const Color top = MeanAround(frame, 160, 200), bottom = MeanAround(frame, 160, 40);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 40);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 40);
}

TEST_F(UiDrawing, TintAndAlphaBlendOverWhatIsBelowInDrawingOrder) {
  ui.quads.push_back(Quad({0, 0, 320, 240}, nullptr, {0, 1, 0, 1}));
  // Covers x 80 to 240 and y 60 to 180. At the centre half red over full green leaves about 127 of
  // each, while (20, 20) is outside and stays pure green.
  ui.quads.push_back(Quad({80, 60, 160, 120}, nullptr, {1, 0, 0, 0.5f}));
  const RgbaImage frame = Frame();
  const Color centre = MeanAround(frame, 160, 120), edge = MeanAround(frame, 20, 20);
  EXPECT_NEAR(centre.r, 127, 4);
  EXPECT_NEAR(centre.g, 127, 4);
  EXPECT_GT(edge.g, 250);
  EXPECT_LT(edge.r, 5);
}

TEST_F(UiDrawing, AClipRectangleCutsTheQuadLikeAScrollView) {
  UiQuad q = Quad({0, 0, 320, 240}, nullptr, {1, 1, 1, 1});
  // Keeps the left half of a full-screen quad: x = 80 is inside the clip, x = 240 is cut away.
  q.clip = {0, 0, 160, 240};
  ui.quads.push_back(q);
  const RgbaImage frame = Frame();
  EXPECT_GT(MeanAround(frame, 80, 120).r, 250);
  EXPECT_LT(MeanAround(frame, 240, 120).r, 5);
}

TEST_F(UiDrawing, ANewVersionOfATextureIsUploadedAgain) {
  auto texture = RedOverBlue();
  ui.quads.push_back(Quad({0, 0, 320, 240}, texture));
  EXPECT_GT(MeanAround(Frame(), 160, 200).r, 200);
  // Pixels changed without a new version are not looked at again: the upload is cached.
  std::fill(texture->rgba.begin(), texture->rgba.end(), 255);
  // The buffer is white now, so an upload would raise blue to 255; a low value shows that the old
  // red is still in use.
  EXPECT_LT(MeanAround(Frame(), 160, 200).b, 40);
  // 16 bytes are 2 × 2 pixels of four channels; the loops then fill in green and alpha.
  texture->rgba.assign(16, 0);
  for (size_t i = 1; i < 16; i += 4) texture->rgba[i] = 255;  // green, opaque
  for (size_t i = 3; i < 16; i += 4) texture->rgba[i] = 255;
  ++texture->version;
  const Color c = MeanAround(Frame(), 160, 200);
  EXPECT_GT(c.g, 200);
  EXPECT_LT(c.r, 40);
}

TEST_F(UiDrawing, RunsOfTheSameTextureShareADrawCall) {
  auto texture = RedOverBlue();
  for (int i = 0; i < 50; ++i) ui.quads.push_back(Quad({static_cast<float>(i * 6), 0, 5, 5}, texture));
  ui.quads.push_back(Quad({0, 100, 10, 10}));
  for (int i = 0; i < 50; ++i) ui.quads.push_back(Quad({static_cast<float>(i * 6), 200, 5, 5}, texture));
  ASSERT_TRUE(renderer().DrawFrame());
  // 50 + 1 + 50 quads. Merging the two textured runs would save a call but break the drawing
  // order.
  EXPECT_EQ(renderer().stats().uiQuads, 101);
  EXPECT_EQ(renderer().stats().drawCalls, 3) << "the plain quad in the middle splits the run in two";
}

TEST_F(UiDrawing, APortraitShowsInTheInterfaceWithItsTransparentBackground) {
  MeshRenderer* body = AddMesh("capsule", {50, 0, 50}, {0.9f, 0.1f, 0.1f, 1});
  // Unlit keeps red at 0.9 * 255, about 229, whatever light the portrait uses, so the limit of 200
  // below is dependable.
  body->material.unlit = true;
  auto portrait = renderer().RenderPortrait(body->gameObject(), 64);
  ASSERT_NE(portrait, nullptr);
  ui.quads.push_back(Quad({0, 0, 320, 240}, nullptr, {0, 0, 1, 1}));
  ui.quads.push_back(Quad({100, 60, 120, 120}, portrait));
  const RgbaImage frame = Frame();
  // The corner sample covers pixels 102 to 106 by 62 to 66, just inside the portrait that starts
  // at (100, 60), so blue there must come through its transparent background.
  const Color centre = MeanAround(frame, 160, 120), corner = MeanAround(frame, 104, 64, 2);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.b, 40);
  EXPECT_GT(corner.b, 250) << "the portrait's background hides what is below";
  EXPECT_LT(corner.r, 5);
}

}  // namespace
}  // namespace bf::testing
