// What the ad network puts on the screen: the full-screen house ad shows all its words on every
// screen players hold, and the banner strip tells the screens which edge it covers for as long as
// it is up.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "../../support/screen_size.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_covers.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "services/sdk/house_ad_view.h"

namespace {

// A banner position and what ScreenCovers must say about it: bottom and top tell whether that edge
// counts as covered.
struct PositionCase {
  sdk::BannerPosition position;
  const char* name;
  bool bottom, top;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PositionCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }

class BannerViewCover : public ::testing::TestWithParam<PositionCase> {
 protected:
  BannerViewCover() { bf::Screen::SetSize(1920, 1080); }
  bf::Engine engine;
};

TEST_P(BannerViewCover, TheStripTellsWhichEdgeItCoversUntilItGoes) {
  // The same position is tried in both orientations, and the size is set before the banner is
  // created so that it is built for that screen.
  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    bf::Screen::SetSize(width, height);
    sdk::BannerView* banner = sdk::BannerView::Create(GetParam().position);
    bf::UiSystem::Get().Refresh();
    const bf::Rect strip = bf::RectTransform::Of(banner->transform().Find("Strip")->gameObject()).screenRect();
    // What the banner tells others is held against what the layout really produced, so a change to
    // the strip's layout that StripArea doesn't follow shows up here.
    const bf::Rect told = banner->StripArea();
    EXPECT_NEAR(told.x, strip.x, 0.5f);
    EXPECT_NEAR(told.y, strip.y, 0.5f);
    EXPECT_NEAR(told.width, strip.width, 0.5f);
    EXPECT_NEAR(told.height, strip.height, 0.5f);
    const bf::CoveredEdges edges = bf::ScreenCovers::Get().Edges();
    // For BottomCenter this expects bottom to equal strip.height and top to be 0; for CenterRight
    // both must be 0, since a strip in the middle takes nothing from either edge.
    EXPECT_NEAR(edges.bottom, GetParam().bottom ? strip.height : 0, 0.5f);
    EXPECT_NEAR(edges.top, GetParam().top ? strip.height : 0, 0.5f);

    bf::Destroy(&banner->gameObject());
    // The banner is gone for the rest of the engine after this frame, and the next pass of the
    // loop starts with no edge covered.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(bf::ScreenCovers::Get().Edges().bottom, 0);
    EXPECT_EQ(bf::ScreenCovers::Get().Edges().top, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, BannerViewCover,
                         ::testing::Values(PositionCase{sdk::BannerPosition::TopLeft, "TopLeft", false, true},
                                           PositionCase{sdk::BannerPosition::TopCenter, "TopCenter", false, true},
                                           PositionCase{sdk::BannerPosition::Centered, "Centered", false, false},
                                           PositionCase{sdk::BannerPosition::CenterRight, "CenterRight", false, false},
                                           PositionCase{sdk::BannerPosition::BottomLeft, "BottomLeft", true, false},
                                           PositionCase{sdk::BannerPosition::BottomCenter, "BottomCenter", true, false},
                                           PositionCase{sdk::BannerPosition::BottomRight, "BottomRight", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using bftest::ScreenSize;

// Runs each test at one screen size, set before the test body creates the ad.
class HouseAdOnScreen : public ::testing::TestWithParam<ScreenSize> {
 protected:
  HouseAdOnScreen() { bf::Screen::SetSize(GetParam().width, GetParam().height); }
  // The screen size is static state that outlives the fixture, so it is put back to 1920x1080 for
  // whichever test runs next in the process.
  ~HouseAdOnScreen() override { bf::Screen::SetSize(1920, 1080); }
  bf::Engine engine;
};

TEST_P(HouseAdOnScreen, EveryWordAndTheCloseButtonAreWhollyOnTheScreen) {
  sdk::HouseAdView* ad = sdk::HouseAdView::Create("Healer");
  engine.Step(1.0f / 60.0f);
  bf::UiSystem::Get().Refresh();
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  // True when the whole rectangle lies within the screen, with half a pixel allowed for rounding.
  // On a 1080 wide screen a text at x 1000 may be 80 wide and ends at 1080; at 81 wide it ends at
  // 1081, past the limit of 1080.5, and fails.
  auto onScreen = [&](const bf::Rect& r) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f;
  };
  int texts = 0;
  for (bf::Text* text : ad->gameObject().GetComponentsInChildren<bf::Text>()) {
    ++texts;
    EXPECT_TRUE(onScreen(bf::RectTransform::Of(text->gameObject()).screenRect())) << text->gameObject().name << " is cut";
  }
  // The exact count keeps the loop from passing because it found nothing to check. Adding or
  // removing a text in the ad means changing this number.
  EXPECT_EQ(texts, 5);  // title, unit, pitch, countdown, the close button's X
  const bf::Rect close = bf::RectTransform::Of(ad->transform().Find("Close")->gameObject()).screenRect();
  EXPECT_TRUE(onScreen(close));
  const bf::Rect title = bf::RectTransform::Of(ad->transform().Find("Column/Title")->gameObject()).screenRect();
  // Starting at or past the title's far end on one axis is enough to rule out an overlap. With a
  // title at x 100 and 800 wide, a button at x 900 passes whatever its height.
  EXPECT_TRUE(close.x >= title.x + title.width || close.y >= title.y + title.height) << "the close button hides the title";
}

// Two portrait shapes, one of them taller, then a wide landscape screen and a 4:3 one, so that
// both narrow and low screens are tried.
INSTANTIATE_TEST_SUITE_P(Screens, HouseAdOnScreen,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2340}, ScreenSize{1920, 1080},
                                           ScreenSize{2048, 1536}),
                         [](const auto& info) {
                           // Joined by the letter x because test names can't hold punctuation such
                           // as a colon; the first case ends in "1080x1920".
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
