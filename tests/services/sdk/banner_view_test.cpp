// The banner strip on the screen: where each position puts it, and that the screens learn which
// edge it covers for as long as it is up.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_covers.h"
#include "platform/ui/ui_system.h"
#include "services/sdk/house_ad_view.h"

namespace {

// One banner position with the screen edges its strip must report as covered. Both flags are false
// where the strip touches neither edge, as for Centered.
struct PositionCase {
  sdk::BannerPosition position;
  const char* name;
  bool bottom, top;
};

class BannerViewCover : public ::testing::TestWithParam<PositionCase> {
 protected:
  BannerViewCover() { bf::Screen::SetSize(1920, 1080); }
  bf::Engine engine;
};

TEST_P(BannerViewCover, TheStripTellsWhichEdgeItCoversUntilItGoes) {
  // Portrait comes first, then landscape, within one test and one engine. The second pass relies
  // on the first having removed its banner and its cover.
  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    bf::Screen::SetSize(width, height);
    sdk::BannerView* banner = sdk::BannerView::Create(GetParam().position);
    // No frame has run since Create, so the layout is brought up to date by hand before any
    // rectangle is read.
    bf::UiSystem::Get().Refresh();
    const bf::Rect strip = bf::RectTransform::Of(banner->transform().Find("Strip")->gameObject()).screenRect();
    // StripArea is the banner's own account of where the strip lies; it must agree with the
    // laid-out rectangle to within half a pixel.
    const bf::Rect told = banner->StripArea();
    EXPECT_NEAR(told.x, strip.x, 0.5f);
    EXPECT_NEAR(told.y, strip.y, 0.5f);
    EXPECT_NEAR(told.width, strip.width, 0.5f);
    EXPECT_NEAR(told.height, strip.height, 0.5f);
    const bf::CoveredEdges edges = bf::ScreenCovers::Get().Edges();
    // The covered height must be the strip's own height on the expected edge and 0 on the other:
    // for TopLeft, top equals strip.height and bottom is 0.
    EXPECT_NEAR(edges.bottom, GetParam().bottom ? strip.height : 0, 0.5f);
    EXPECT_NEAR(edges.top, GetParam().top ? strip.height : 0, 0.5f);

    bf::Destroy(&banner->gameObject());
    // One frame is stepped after Destroy so that the removal can take effect. The cover must then
    // be exactly 0, with no tolerance, or screens would go on leaving room for a banner that is
    // gone.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(bf::ScreenCovers::Get().Edges().bottom, 0);
    EXPECT_EQ(bf::ScreenCovers::Get().Edges().top, 0);
  }
}

// The last argument turns each case's name field into the end of its test name, so names must be
// unique and hold only characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Positions, BannerViewCover,
                         ::testing::Values(PositionCase{sdk::BannerPosition::TopLeft, "TopLeft", false, true},
                                           PositionCase{sdk::BannerPosition::TopCenter, "TopCenter", false, true},
                                           PositionCase{sdk::BannerPosition::Centered, "Centered", false, false},
                                           PositionCase{sdk::BannerPosition::CenterRight, "CenterRight", false, false},
                                           PositionCase{sdk::BannerPosition::BottomLeft, "BottomLeft", true, false},
                                           PositionCase{sdk::BannerPosition::BottomCenter, "BottomCenter", true, false},
                                           PositionCase{sdk::BannerPosition::BottomRight, "BottomRight", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
