// A battle fought headless turns the interface's layout each frame off: frames then leave the
// interface alone, and whatever asks for it (a hit test, the draw list) still gets it as it is.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using bftest::Anchors;

class UiLayoutOnDemand : public bftest::UiTest {
 protected:
  void SetUp() override { bf::UiSystem::Get().SetLayoutEachFrame(false); }
};

TEST_F(UiLayoutOnDemand, FramesDoNotLayOutButTheDrawListAndHitTestsAreUpToDate) {
  bf::GameObject* canvas = MakeCanvas();
  bf::Image* image = MakeImage(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  Frame();
  EXPECT_TRUE(bf::UiSystem::Get().elements().empty()) << "the frame laid the interface out";

  const auto& quads = bf::UiSystem::Get().drawList().quads;
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].rect.width, 200, 0.01f);

  // Moved after the last frame: the draw list and a hit test both see it where it is now.
  bf::RectTransform::Of(image->gameObject()).anchoredPosition = {300, 0};
  EXPECT_NEAR(bf::UiSystem::Get().drawList().quads.at(0).rect.x, 540 + 300 - 100, 0.01f);
  EXPECT_FALSE(bf::UiSystem::Get().RaycastAll({540 + 300, 960}).empty());
  EXPECT_TRUE(bf::UiSystem::Get().RaycastAll({540, 960}).empty());
}

TEST_F(UiLayoutOnDemand, TurnedBackOnEachFrameLaysOutAgain) {
  bf::GameObject* canvas = MakeCanvas();
  MakeImage(canvas, "Panel", {});
  bf::UiSystem::Get().SetLayoutEachFrame(true);
  Frame();
  EXPECT_EQ(bf::UiSystem::Get().elements().size(), 1u);
}

}  // namespace
