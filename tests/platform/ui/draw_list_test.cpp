// What the renderer gets each frame: quads in drawing order, with fills, fades and clips.
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/sprite.h"
#include "ui_fixture.h"

namespace {

using bftest::Anchors;

class UiDrawListTest : public bftest::UiTest {
 protected:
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
  std::vector<float> Order() {
    std::vector<float> out;
    for (const auto& q : Quads()) out.push_back(q.color.r);
    return out;
  }
};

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
  panel->transform().SetAsLastSibling();
  EXPECT_EQ(Order(), (std::vector<float>{0.3f, 0.1f, 0.2f, 0.5f, 0.9f}));
  middle->SetActive(false);
  EXPECT_EQ(Order(), (std::vector<float>{0.3f, 0.1f, 0.2f, 0.9f}));
}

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

struct FillCase {
  const char* name;
  bf::FillMethod method;
  int origin;
  bf::Rect rect;  // of a 200 × 100 image at (440, 910) filled to 0.25
  bf::Vector4 uv;
};

class UiImageFill : public UiDrawListTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiImageFill, ShowsOnlyTheFilledPart) {
  const FillCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(
    Ui, UiImageFill,
    ::testing::Values(FillCase{"FromLeft", bf::FillMethod::Horizontal, 0, {440, 910, 50, 100}, {0, 0, 0.25f, 1}},
                      FillCase{"FromRight", bf::FillMethod::Horizontal, 1, {590, 910, 50, 100}, {0.75f, 0, 1, 1}},
                      FillCase{"FromBottom", bf::FillMethod::Vertical, 0, {440, 910, 200, 25}, {0, 0.75f, 1, 1}},
                      FillCase{"FromTop", bf::FillMethod::Vertical, 1, {440, 985, 200, 25}, {0, 0, 1, 0.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    return mask.rgba[(static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)) * 4 + 3];
  };
  EXPECT_EQ(alphaAt(0.75f, 0.25f), 255) << "the upper right quarter is shown";
  EXPECT_EQ(alphaAt(0.25f, 0.25f), 0);
  EXPECT_EQ(alphaAt(0.75f, 0.75f), 0);
  const uint64_t version = mask.version;
  timer->fillAmount = 0.5f;
  EXPECT_NE(Quads()[0].texture->version, version) << "a new fill is a new picture for the renderer";
}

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

TEST_F(UiDrawListTest, TexturesCarryTheirOwnIds) {
  const auto square = bf::SpriteLibrary::Ref("shape/square");
  const auto circle = bf::SpriteLibrary::Ref("shape/circle");
  ASSERT_TRUE(square && circle);
  EXPECT_NE(square->texture->id, circle->texture->id);
  EXPECT_EQ(square->texture->id, bf::SpriteLibrary::Ref("shape/square")->texture->id);
}

}  // namespace
