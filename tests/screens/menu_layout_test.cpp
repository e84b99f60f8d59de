// The menu, the open shop and the dialogs on the screens players hold: portrait and landscape
// phones and a tablet. Every button a finger can reach lies wholly on the screen, is large
// enough for a thumb and does not overlap another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu_world.h"
#include "screens/dialog.h"
#include "screens/message_dialog.h"

namespace {

struct ScreenSize {
  int width, height;
};
void PrintTo(const ScreenSize& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class MenuLayoutTest : public menu_test::MenuWorld, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  MenuLayoutTest() : MenuWorld(GetParam().width, GetParam().height) {}

  // Pixels of a 48 dp touch target: phones are about 411 dp across their short side, tablets 768.
  static float MinTargetPixels() {
    const float shortSide = static_cast<float>(std::min(GetParam().width, GetParam().height));
    return 48.0f * shortSide / (shortSide >= 1400 ? 768.0f : 411.0f);
  }

  static bool Nested(const std::string& a, const std::string& b) {
    return a.rfind(b + "/", 0) == 0 || b.rfind(a + "/", 0) == 0;
  }

  void ExpectReachableAndApart(const std::string& what) {
    SCOPED_TRACE(what);
    bf::UiSystem::Get().Refresh();
    const auto buttons = bf::ui::VisibleButtons();
    ASSERT_FALSE(buttons.empty());
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    for (size_t i = 0; i < buttons.size(); ++i) {
      const bf::Rect& r = buttons[i].rect;
      EXPECT_GE(r.x, -0.5f) << buttons[i].path;
      EXPECT_GE(r.y, -0.5f) << buttons[i].path;
      EXPECT_LE(r.x + r.width, w + 0.5f) << buttons[i].path;
      EXPECT_LE(r.y + r.height, h + 0.5f) << buttons[i].path;
      EXPECT_GE(std::min(r.width, r.height), MinTargetPixels() - 0.5f) << buttons[i].path;
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        if (Nested(buttons[i].path, buttons[j].path)) continue;  // a card's own buy and ad buttons
        const bf::Rect& o = buttons[j].rect;
        const bool apart = r.x + r.width <= o.x + 0.5f || o.x + o.width <= r.x + 0.5f ||
                           r.y + r.height <= o.y + 0.5f || o.y + o.height <= r.y + 0.5f;
        EXPECT_TRUE(apart) << buttons[i].path << " overlaps " << buttons[j].path;
      }
    }
  }
};

TEST_P(MenuLayoutTest, MenuShopAndDialogsFitTheScreen) {
  Load("Menu");
  ExpectReachableAndApart("menu");
  Press("Menu.ToggleShopPanel");
  Seconds(0.5f);
  ExpectReachableAndApart("wizards");
  Press("ShopManager.OpenTab", 1);
  Seconds(0.6f);
  ExpectReachableAndApart("heroes");
  Dialog::Instance->ShowDialog("RESTART", "Are you sure you want to restart the game?", nullptr, nullptr);
  Frames(1);
  ExpectReachableAndApart("confirmation");
  EXPECT_EQ(VisibleCount("ShopItem.BuyItem"), 0) << "the dialog lets taps through to the shop";
  Press("Dialog.No");
  MessageDialog::Instance->ShowDialog("No Ads", "Ads are not available at the moment.", nullptr);
  Frames(1);
  ExpectReachableAndApart("notice");
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2340}, ScreenSize{1920, 1080},
                                           ScreenSize{2048, 1536}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
