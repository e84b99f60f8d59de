// What covers the screen's edges (an ad banner) and the elements that keep clear of it.
#include "platform/ui/screen_covers.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/keep_clear_of_covers.h"
#include "ui_fixture.h"

namespace {

// bottom and top are how deep the area reaches in from each edge, in pixels, with y counted up
// from the bottom of the screen.
struct CoverCase {
  const char* name;
  bf::Rect area;  // on a 1080x1920 screen
  float bottom, top;
};
void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }

class ScreenCoverEdges : public bftest::UiTest, public ::testing::WithParamInterface<CoverCase> {};

// An area need not span the width: the strips are 960 of 1080 wide and still count. TopStrip ends
// at 1780 + 140 = 1920 and so touches the top, while Middle is just as big but touches neither
// edge.
TEST_P(ScreenCoverEdges, AnAreaCountsForTheEdgeItTouches) {
  bf::ScreenCovers& covers = bf::ScreenCovers::Get();
  // A cover is registered as a function that returns its area, not as a fixed rectangle, and the
  // id returned is the only handle for removing it.
  const int id = covers.Add([] { return GetParam().area; });
  EXPECT_FLOAT_EQ(covers.Edges().bottom, GetParam().bottom);
  EXPECT_FLOAT_EQ(covers.Edges().top, GetParam().top);
  covers.Remove(id);
  EXPECT_FLOAT_EQ(covers.Edges().bottom, 0);
  EXPECT_FLOAT_EQ(covers.Edges().top, 0);
}

INSTANTIATE_TEST_SUITE_P(Areas, ScreenCoverEdges,
                         ::testing::Values(CoverCase{"BottomStrip", {60, 0, 960, 140}, 140, 0},
                                           CoverCase{"TopStrip", {0, 1780, 960, 140}, 0, 140},
                                           CoverCase{"Middle", {60, 890, 960, 140}, 0, 0},
                                           CoverCase{"Nothing", {0, 0, 0, 0}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full-screen backdrop, and a panel over the whole screen that keeps clear of covers with a
// button along its bottom edge; the canvas is in pixels.
class KeepClearLayout : public bftest::UiTest {
 protected:
  KeepClearLayout() {
    bf::GameObject* canvas = MakeCanvas();
    backdrop = MakeRect(canvas, "Backdrop", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    panel = MakeRect(canvas, "Panel", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    keep = panel->AddComponent<bf::KeepClearOfCovers>();
    // Stands on the panel's bottom edge and has no keep-clear component of its own, so it can only
    // rise together with the panel.
    footer = &MakeButton(panel, "Footer", {{0.5f, 0}, {0.5f, 0}, {0, 0}, {400, 100}, {0.5f, 0}})->gameObject();
  }
  // The area is captured by value because the stored function is called long after this one has
  // returned.
  int Cover(bf::Rect area) { return bf::ScreenCovers::Get().Add([area] { return area; }); }

  bf::GameObject* backdrop = nullptr;
  bf::GameObject* panel = nullptr;
  bf::GameObject* footer = nullptr;
  bf::KeepClearOfCovers* keep = nullptr;
};

TEST_F(KeepClearLayout, WithNothingCoveringTheElementFillsItsParent) {
  bftest::ExpectRectNear(ScreenRect(panel), {0, 0, 1080, 1920});
  bftest::ExpectRectNear(ScreenRect(footer), {340, 0, 400, 100});
}

// The panel loses 140 from its height, 1920 - 140 = 1780, and the footer moves up with its bottom
// edge at the same size.
TEST_F(KeepClearLayout, ABannerAlongTheBottomLiftsThePanelAndItsControls) {
  const int banner = Cover({60, 0, 960, 140});
  bftest::ExpectRectNear(ScreenRect(panel), {0, 140, 1080, 1780});
  bftest::ExpectRectNear(ScreenRect(footer), {340, 140, 400, 100});
  bftest::ExpectRectNear(ScreenRect(backdrop), {0, 0, 1080, 1920});  // what does not ask stays
  // The inset changes only the computed rectangle, which is why removing the banner needs nothing
  // to be restored.
  EXPECT_EQ(bf::RectTransform::Of(*panel).sizeDelta, bf::Vector2(0, 0)) << "its own fields stay as they are";

  bf::ScreenCovers::Get().Remove(banner);
  bftest::ExpectRectNear(ScreenRect(footer), {340, 0, 400, 100});
}

// The covers take 140 at the bottom and 200 at the top, leaving 1920 - 340 = 1580. Each flag gives
// back its own edge, and disabling the component gives back both.
TEST_F(KeepClearLayout, EachEdgeCanBeKeptClearOfOrNot) {
  Cover({60, 0, 960, 140});
  Cover({0, 1720, 1080, 200});
  bftest::ExpectRectNear(ScreenRect(panel), {0, 140, 1080, 1580});
  keep->bottom = false;
  bftest::ExpectRectNear(ScreenRect(panel), {0, 0, 1080, 1720});
  keep->bottom = true;
  keep->top = false;
  bftest::ExpectRectNear(ScreenRect(panel), {0, 140, 1080, 1780});
  keep->setEnabled(false);
  bftest::ExpectRectNear(ScreenRect(panel), {0, 0, 1080, 1920});
}

TEST_F(KeepClearLayout, ACentredPanelCentresAboveTheBannerAndWhatItHoldsIsNotShrunkAgain) {
  bf::RectTransform& rt = bf::RectTransform::Of(*panel);
  // With the anchors in one point, sizeDelta is the size itself, so the panel keeps its 800 × 800
  // and is moved, not shrunk.
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.sizeDelta = {800, 800};
  Cover({60, 0, 960, 140});
  // Centred in 140..1920: 630..1430.
  bf::GameObject* inner = MakeRect(panel, "Inner", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  // The panel already starts at 630, well above the banner's 140, so a second component inside it
  // has nothing left to avoid. Taking the 140 off again would leave the inner box only 660 high.
  inner->AddComponent<bf::KeepClearOfCovers>();
  bftest::ExpectRectNear(ScreenRect(panel), {140, 630, 800, 800});
  bftest::ExpectRectNear(ScreenRect(inner), {140, 630, 800, 800});
}

}  // namespace
