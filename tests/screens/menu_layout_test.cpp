// The menu, the open shop and the dialogs on the screens players hold: portrait and landscape
// phones and a tablet. Every button a finger can reach lies wholly on the screen, is large
// enough for a thumb and does not overlap another one. With the bottom banner ad up, no button
// lies under it, and every entry of the shop can be scrolled to and bought, watched or chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../support/screen_size.h"
#include "menu_world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "screens/dialog.h"
#include "screens/message_dialog.h"
#include "screens/shop_item.h"
#include "screens/shop_manager.h"
#include "services/sdk/house_ad_view.h"

namespace {

using bftest::ScreenSize;

bool Apart(const bf::Rect& a, const bf::Rect& b) {
  return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
         b.y + b.height <= a.y + 0.5f;
}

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

// The banner strip at the bottom of the screen, as the ad network shows it once it has loaded.
bf::Rect ShowBanner() {
  sdk::BannerView* banner = sdk::BannerView::Create(sdk::BannerPosition::BottomCenter);
  bf::UiSystem::Get().Refresh();
  return bf::RectTransform::Of(banner->transform().Find("Strip")->gameObject()).screenRect();
}

// Which controls of the shop's entries a finger can reach now: visible, on the screen and clear
// of the banner. Entries are told apart by their buttons' rectangles.
void NoteReachable(const bf::Rect& banner, std::map<const bf::Button*, bool>& reached) {
  bf::UiSystem::Get().Refresh();
  const float w = static_cast<float>(bf::Screen::width()), h = static_cast<float>(bf::Screen::height());
  for (const auto& b : bf::ui::VisibleButtons()) {
    if (!Apart(b.rect, banner) || b.rect.x < -0.5f || b.rect.y < -0.5f || b.rect.x + b.rect.width > w + 0.5f ||
        b.rect.y + b.rect.height > h + 0.5f)
      continue;
    for (auto& [button, seen] : reached)
      if (bf::RectTransform::Of(const_cast<bf::GameObject&>(button->gameObject())).screenRect() == b.rect) seen = true;
  }
}

TEST_P(MenuLayoutTest, WithTheBannerUpEveryControlIsClearOfItAndEveryShopEntryCanBeScrolledTo) {
  Load("Menu");
  const bf::Rect banner = ShowBanner();
  Frames(1);
  ASSERT_GT(banner.width, 0);
  ExpectReachableAndApart("menu");
  for (const auto& b : bf::ui::VisibleButtons()) EXPECT_TRUE(Apart(b.rect, banner)) << b.path << " lies under the banner";
  EXPECT_EQ(VisibleCount("Menu.Play"), 1);
  Press("Menu.ToggleShopPanel");
  Seconds(0.5f);

  // What each entry offers a finger: the buy and ad buttons while locked, the card once owned.
  std::map<const bf::Button*, bool> reached;
  std::map<const bf::Button*, std::string> names;
  ASSERT_EQ(ShopManager::Instance->shopItems.size(), 12u);
  for (const auto& item : ShopManager::Instance->shopItems) {
    const std::string name = item->gameObject().name;
    if (item->isUnlocked) {
      reached[item->selectionButton.get()] = false;
      names[item->selectionButton.get()] = name + " (choose)";
      continue;
    }
    if (item->cost > 0) reached[item->buyButton.get()] = false, names[item->buyButton.get()] = name + " (buy)";
    if (item->adsToWatch > 0) reached[item->adButton.get()] = false, names[item->adButton.get()] = name + " (watch)";
  }

  for (int tab = 0; tab < 2; ++tab) {
    SCOPED_TRACE(tab == 0 ? "wizards" : "heroes");
    if (tab == 1) {
      Press("ShopManager.OpenTab", 1);
      Seconds(0.6f);
    }
    for (const auto& b : bf::ui::VisibleButtons()) EXPECT_TRUE(Apart(b.rect, banner)) << b.path << " lies under the banner";
    bf::GameObject& page = *ShopManager::Instance->tabs[static_cast<size_t>(tab)];
    auto* list = page.transform().Find("Layout Parent")->gameObject().GetComponent<bf::ScrollRect>();
    ASSERT_NE(list, nullptr);
    const bf::Rect view = bf::RectTransform::Of(list->gameObject()).screenRect();
    ASSERT_GT(view.y, banner.y + banner.height - 0.5f) << "the list reaches under the banner";
    // Short, slow swipes upwards over the list (a fifth of its height, held before the finger
    // lifts so the list does not coast), until it has reached its end.
    const float x = view.x + view.width * 0.5f;
    float lastY = -1e9f;
    for (int swipe = 0; swipe < 60; ++swipe) {
      NoteReachable(banner, reached);
      const float contentY = bf::RectTransform::Of(*list->content).anchoredPosition.y;
      if (std::fabs(contentY - lastY) < 0.5f) break;
      lastY = contentY;
      bf::Vector2 p{x, view.y + view.height * 0.3f};
      bf::Input::PointerDown(3, p);
      for (int step = 0; step < 8; ++step) {
        p.y += view.height * 0.025f;
        bf::Input::PointerMove(3, p);
        Frames(1);
      }
      Seconds(0.5f);
      bf::Input::PointerUp(3, p);
      Frames(1);
    }
  }
  for (const auto& [button, seen] : reached) EXPECT_TRUE(seen) << names[button] << " cannot be reached";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2340}, ScreenSize{1920, 1080},
                                           ScreenSize{2048, 1536}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
