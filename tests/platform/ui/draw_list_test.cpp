// What the renderer gets each frame: quads in drawing order, with fills, fades and clips.
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/sprite.h"
#include "ui_fixture.h"

namespace {

using bftest::Anchors;

// Tests here change the UI, then call Quads() or Order() to step one frame and look at the draw
// list it leaves. Both read the list of the shared UiSystem.
class UiDrawListTest : public bftest::UiTest {
 protected:
  // Returns a reference into the system's own list, not a snapshot: a later frame can change what
  // it refers to. Copy the vector, as the shadow test does, to keep one frame's quads.
  const std::vector<bf::UiQuad>& Quads() {
    Frame();
    return bf::UiSystem::Get().drawList().quads;
  }
  // Each image gets a distinct red so quads can be told apart.
  bf::Image* Tagged(bf::GameObject* parent, const std::string& name, float tag, const Anchors& a = {}) {
    bf::Image* i = MakeImage(parent, name, a);
    i->color = {tag, 1, 1, 1};
    return i;
  }
  // Reduces a frame to its red tags in drawing order, back to front, so an expected order can be
  // written as a plain list of numbers.
  std::vector<float> Order() {
    std::vector<float> out;
    for (const auto& q : Quads()) out.push_back(q.color.r);
    return out;
  }
};

// The canvases are created with sort orders 10, -1 and 0, so creation order cannot pass for the
// right answer.
TEST_F(UiDrawListTest, CanvasesBySortOrderThenParentsBeforeChildrenInSiblingOrder) {
  bf::GameObject* top = MakeCanvas("Top", 10);
  bf::GameObject* bottom = MakeCanvas("Bottom", -1);
  bf::GameObject* middle = MakeCanvas("Middle", 0);
  Tagged(top, "T", 0.9f);
  bf::Image* panel = Tagged(bottom, "Panel", 0.1f);
  Tagged(&panel->gameObject(), "PanelChild", 0.2f);
  Tagged(bottom, "After", 0.3f);
  Tagged(middle, "M", 0.5f);
  EXPECT_EQ(Order(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.5f, 0.9f}));
  EXPECT_EQ(&bf::UiDrawList::Current(), &bf::UiSystem::Get().drawList()) << "what the renderer reads";
  // The panel's child moves with it: 0.1 and 0.2 stay together and both now come after 0.3.
  panel->transform().SetAsLastSibling();
  EXPECT_EQ(Order(), (std::vector<float>{0.3f, 0.1f, 0.2f, 0.5f, 0.9f}));
  middle->SetActive(false);
  EXPECT_EQ(Order(), (std::vector<float>{0.3f, 0.1f, 0.2f, 0.9f}));
}

// Group alpha multiplies the image's own: 0.8 × 0.5 = 0.4. At zero the quad is left out of the
// list instead of being drawn invisibly.
TEST_F(UiDrawListTest, CanvasGroupAlphaFadesEverythingBelowIt) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GameObject* panel = MakeRect(canvas, "Panel", {});
  auto* group = panel->AddComponent<bf::CanvasGroup>();
  Tagged(panel, "Inside", 0.5f)->color.a = 0.8f;
  group->alpha = 0.5f;
  ASSERT_EQ(Quads().size(), 1u);
  EXPECT_FLOAT_EQ(Quads()[0].color.a, 0.4f);
  group->alpha = 0;
  EXPECT_TRUE(Quads().empty());
}

// One way of filling a bar and the quad it should give. `rect` has y going up the screen, while
// `uv` holds the left, top, right and bottom of the picture with v going down, which is why
// filling from the bottom pairs the lowest 25 pixels with v from 0.75 to 1.
struct DrawFillCase {
  const char* name;
  bf::FillMethod method;
  int origin;
  bf::Rect rect;  // of a 200 × 100 image at (440, 910) filled to 0.25
  bf::Vector4 uv;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// failures then show the case's name instead of raw bytes.
void PrintTo(const DrawFillCase& c, std::ostream* out) { *out << c.name; }

class UiImageFill : public UiDrawListTest, public ::testing::WithParamInterface<DrawFillCase> {};

// The rectangle and the uv must be cut by the same share, or the picture would be squeezed into
// the bar instead of being revealed.
TEST_P(UiImageFill, ShowsOnlyTheFilledPart) {
  const DrawFillCase& c = GetParam();
  bf::GameObject* canvas = MakeCanvas();
  bf::Image* bar = MakeImage(canvas, "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  bar->sprite = bf::SpriteLibrary::Ref("shape/square");
  bar->type = bf::ImageType::Filled;
  bar->fillMethod = c.method;
  bar->fillOrigin = c.origin;
  bar->fillAmount = 0.25f;
  ASSERT_EQ(Quads().size(), 1u);
  bftest::ExpectRectNear(Quads()[0].rect, c.rect);
  EXPECT_EQ(Quads()[0].uv, c.uv);
}

// The far-end origins shift the start as well: from the right, 440 + 0.75 × 200 = 590; from the
// top, 910 + 0.75 × 100 = 985.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiImageFill,
    ::testing::Values(DrawFillCase{"FromLeft", bf::FillMethod::Horizontal, 0, {440, 910, 50, 100}, {0, 0, 0.25f, 1}},
                      DrawFillCase{"FromRight", bf::FillMethod::Horizontal, 1, {590, 910, 50, 100}, {0.75f, 0, 1, 1}},
                      DrawFillCase{"FromBottom", bf::FillMethod::Vertical, 0, {440, 910, 200, 25}, {0, 0.75f, 1, 1}},
                      DrawFillCase{"FromTop", bf::FillMethod::Vertical, 1, {440, 985, 200, 25}, {0, 0, 1, 0.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A swept sector is no rectangle, so it is still one quad and the shape is carried by the alpha of
// its texture.
TEST_F(UiDrawListTest, RadialFillMasksTheSweptPart) {
  bf::GameObject* canvas = MakeCanvas();
  bf::Image* timer = MakeImage(canvas, "Timer", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  timer->type = bf::ImageType::Filled;
  timer->fillMethod = bf::FillMethod::Radial360;
  timer->fillOrigin = 2;  // from the top, clockwise
  timer->fillAmount = 0.25f;
  ASSERT_EQ(Quads().size(), 1u);
  const auto& mask = *Quads()[0].texture;
  auto alphaAt = [&](float fx, float fy) {  // fractions across and down the picture
    const int x = static_cast<int>(fx * static_cast<float>(mask.width));
    const int y = static_cast<int>(fy * static_cast<float>(mask.height));
    // Rows are stored one after another from the top, four bytes to a pixel, with alpha in the
    // fourth.
    return mask.rgba[(static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)) * 4 + 3];
  };
  EXPECT_EQ(alphaAt(0.75f, 0.25f), 255) << "the upper right quarter is shown";
  EXPECT_EQ(alphaAt(0.25f, 0.25f), 0);
  EXPECT_EQ(alphaAt(0.75f, 0.75f), 0);
  // Copied by value before the fill changes, so it can be compared with the texture of the next
  // frame.
  const uint64_t version = mask.version;
  timer->fillAmount = 0.5f;
  EXPECT_NE(Quads()[0].texture->version, version) << "a new fill is a new picture for the renderer";
}

// The circle's picture is square, so in a 300 × 100 box the height limits it to 100 × 100,
// centred: 390 + (300 - 100) / 2 = 490.
TEST_F(UiDrawListTest, PreserveAspectFitsThePictureInsideItsBox) {
  bf::GameObject* canvas = MakeCanvas();
  bf::Image* portrait = MakeImage(canvas, "Portrait", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}});
  portrait->sprite = bf::SpriteLibrary::Ref("shape/circle");
  portrait->preserveAspect = true;
  ASSERT_EQ(Quads().size(), 1u);
  bftest::ExpectRectNear(Quads()[0].rect, {490, 910, 100, 100});
  portrait->preserveAspect = false;
  bftest::ExpectRectNear(Quads()[0].rect, {390, 910, 300, 100});
}

// Different sprites must differ in texture id, and asking for the same name again must give the
// same id, so an id can stand for one picture.
TEST_F(UiDrawListTest, TexturesCarryTheirOwnIds) {
  const auto square = bf::SpriteLibrary::Ref("shape/square");
  const auto circle = bf::SpriteLibrary::Ref("shape/circle");
  ASSERT_TRUE(square && circle);
  EXPECT_NE(square->texture->id, circle->texture->id);
  EXPECT_EQ(square->texture->id, bf::SpriteLibrary::Ref("shape/square")->texture->id);
}

}  // namespace

namespace {

// Slicing gives a 3 × 3 grid of quads. The first is the lower-left corner and index 4 the centre,
// which takes what two borders leave in each direction.
TEST_F(UiDrawListTest, SlicedPanelKeepsItsCornersWhileTheMiddleStretches) {
  bf::GameObject* canvas = MakeCanvas();
  bf::Image* panel = MakeImage(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300}});
  panel->sprite = bf::SpriteLibrary::Ref("shape/rounded");
  panel->type = bf::ImageType::Sliced;
  const auto& quads = Quads();
  ASSERT_EQ(quads.size(), 9u);
  const float border = panel->sprite->border.x;
  bftest::ExpectRectNear(quads[0].rect, {240, 810, border, border});     // lower-left corner, at its own size
  bftest::ExpectRectNear(quads[4].rect, {240 + border, 810 + border, 600 - 2 * border, 300 - 2 * border});
  // Only the centre piece goes; the eight around it remain as a frame.
  panel->fillCenter = false;
  EXPECT_EQ(Quads().size(), 8u);
}

}  // namespace

namespace {

// Two sample pixels per icon, enough to tell a drawn shape from a blank or a solid square.
struct IconCase {
  const char* name;
  int inkX, inkY;    // a pixel that the icon covers (row 0 at the top)
  int clearX, clearY;  // one it leaves transparent
};
void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class UiBuiltInIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(UiBuiltInIcons, AreWhiteShapesOnTransparency) {
  const IconCase& c = GetParam();
  std::string why;
  // `why` receives the reason when the lookup fails, and the assertion below prints it.
  const auto sprite = bf::SpriteLibrary::Find(c.name, nullptr, &why);
  ASSERT_TRUE(sprite) << why;
  const bf::UiTexture& t = *sprite->texture;
  auto alpha = [&](int x, int y) {
    return t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 + 3];
  };
  EXPECT_EQ(alpha(c.inkX, c.inkY), 255);
  EXPECT_EQ(alpha(c.clearX, c.clearY), 0);
  // The first byte is the red of the top-left pixel, so this looks at the colour in a corner and
  // not inside the shape.
  EXPECT_EQ(t.rgba[0], 255) << "white, so the image's colour tints it";
}

INSTANTIATE_TEST_SUITE_P(Ui, UiBuiltInIcons,
                         ::testing::Values(IconCase{"icon/coin", 32, 4, 1, 1}, IconCase{"icon/lock", 32, 45, 2, 2},
                                           IconCase{"icon/pause", 20, 32, 32, 32}, IconCase{"icon/play", 24, 32, 50, 10},
                                           IconCase{"icon/close", 32, 32, 32, 10}, IconCase{"icon/check", 26, 46, 10, 10},
                                           IconCase{"icon/star", 32, 32, 4, 60}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may not contain a slash, so "icon/coin" becomes "coin".
                           return n.substr(n.find('/') + 1);
                         });

// Finding one real icon in the message is enough to show that it lists the available names.
TEST(UiSpriteNames, UnknownBuiltInNamesSayWhatExists) {
  std::string why;
  EXPECT_EQ(bf::SpriteLibrary::Find("icon/sword", nullptr, &why), nullptr);
  EXPECT_NE(why.find("icon/coin"), std::string::npos) << why;
}

}  // namespace

#include "platform/ui/shadow.h"

namespace {

TEST_F(UiDrawListTest, ShadowAndOutlineDrawTintedCopiesBehindTheGraphic) {
  bf::GameObject* canvas = MakeCanvas("Canvas", 0, {540, 960}, 0.5f);  // two pixels per unit
  bf::Image* badge = Tagged(canvas, "Badge", 0.5f, {{0, 0}, {0, 0}, {100, 100}, {50, 50}});
  auto* shadow = badge->gameObject().AddComponent<bf::Shadow>();
  shadow->effectDistance = {2, -3};
  // A copy this time, since the list is read again after the effects change.
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].color, (bf::Color{0, 0, 0, 0.5f})) << "the shadow comes first, so it is behind";
  // The distance is in canvas units, so (2, -3) becomes 4 pixels right and 6 down at this canvas's
  // scale.
  EXPECT_NEAR(quads[0].rect.x - quads[1].rect.x, 4, 1e-4f);
  EXPECT_NEAR(quads[0].rect.y - quads[1].rect.y, -6, 1e-4f);
  // Removed at once, so the next frame's count comes from the outline alone: four copies plus the
  // graphic make five.
  bf::Engine::current().DestroyImmediate(shadow);
  badge->gameObject().AddComponent<bf::Outline>()->effectColor = {1, 0, 0, 1};
  quads = Quads();
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_EQ(quads[4].color.r, 0.5f) << "the graphic itself is last";
}

}  // namespace
