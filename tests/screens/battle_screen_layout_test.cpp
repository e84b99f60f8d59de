// The battle screen beside the bottom banner ad, on the screens players hold: no button, no cell
// of the largest grid and not the joystick may lie under the strip, where a finger would hit the ad.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle_screen_world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "services/sdk/house_ad_view.h"

namespace {

struct ScreenSize {
  int width, height;
};
void PrintTo(const ScreenSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class BattleScreenLayoutTest : public screens_test::BattleScreenWorld, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  BattleScreenLayoutTest() { bf::Screen::SetSize(GetParam().width, GetParam().height); }
  ~BattleScreenLayoutTest() override { bf::Screen::SetSize(1920, 1080); }

  static bf::Rect RectOf(const std::string& path) {
    bf::GameObject* o = bf::SceneManager::GetActiveScene().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? bf::RectTransform::Of(*o).screenRect() : bf::Rect{};
  }
  static bool Apart(const bf::Rect& a, const bf::Rect& b) {
    return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
           b.y + b.height <= a.y + 0.5f;
  }
};

TEST_P(BattleScreenLayoutTest, NothingAPlayerTouchesLiesUnderTheBottomBanner) {
  LoadLevel(7);  // the six-by-six grid
  bf::UiSystem::Get().Refresh();
  const auto placementButtons = bf::ui::VisibleButtons();  // before the banner can hide any
  ASSERT_FALSE(placementButtons.empty());

  sdk::BannerView* banner = sdk::BannerView::Create(sdk::BannerPosition::BottomCenter);
  Frames(1);
  bf::UiSystem::Get().Refresh();
  bf::Transform* strip = banner->transform().Find("Strip");
  ASSERT_NE(strip, nullptr);
  const bf::Rect ad = bf::RectTransform::Of(strip->gameObject()).screenRect();
  ASSERT_GT(ad.width, 0);

  for (const auto& b : placementButtons) EXPECT_TRUE(Apart(b.rect, ad)) << b.path << " lies under the banner";
  const bf::Camera* camera = bf::Camera::main();
  ASSERT_NE(camera, nullptr);
  for (int i = 0; i <= GridManager::Instance->gridX; ++i)
    for (int j = 0; j <= GridManager::Instance->gridZ; ++j) {
      const bf::Vector3 at = camera->WorldToScreenPoint(GridManager::Instance->CellAt(i, j)->transform().position());
      EXPECT_FALSE(at.x >= ad.x && at.x <= ad.x + ad.width && at.y >= ad.y && at.y <= ad.y + ad.height)
          << "cell " << i << "," << j << " lies under the banner";
    }

  PlaceAndStart();
  Frames(2);
  EXPECT_TRUE(Apart(RectOf("Level Setup/Battle Screen/Battle Canvas/Battle UI/Joystick"), ad));
  EXPECT_TRUE(Visible("GameUIManager.Pause"));
}

// The ways to the menu sit beside the other controls, not on them: the placement screen's MENU
// and the victory panel's MAIN MENU, with the chest offered, which makes that panel its tallest.
TEST_P(BattleScreenLayoutTest, NoTwoButtonsOverlapAndTheVictoryPanelClearsTheBanner) {
  LoadLevel(5);  // the hero bar shows, and this victory offers a chest
  bf::UiSystem::Get().Refresh();
  auto pairwiseApart = [](const std::vector<bf::ui::VisibleButton>& buttons) {
    for (size_t a = 0; a < buttons.size(); ++a)
      for (size_t b = a + 1; b < buttons.size(); ++b)
        EXPECT_TRUE(Apart(buttons[a].rect, buttons[b].rect)) << buttons[a].path << " overlaps " << buttons[b].path;
  };
  ASSERT_TRUE(Visible("GameUIManager.Show_Mainmenu_Confirmation"));
  pairwiseApart(bf::ui::VisibleButtons());

  sdk::BannerView* banner = sdk::BannerView::Create(sdk::BannerPosition::BottomCenter);
  PlaceAndStart();
  KillEveryEnemy();
  Seconds(3.6f);
  bf::UiSystem::Get().Refresh();
  const bf::Rect ad = bf::RectTransform::Of(banner->transform().Find("Strip")->gameObject()).screenRect();
  for (const char* action : {"GameUIManager.NextLevel", "GameUIManager.MultiplyCoins", "GameUIManager.MainMenu",
                             "GameUIManager.PresentChest"})
    EXPECT_TRUE(Visible(action)) << action;
  const auto panelButtons = bf::ui::VisibleButtons();
  pairwiseApart(panelButtons);
  for (const auto& b : panelButtons) EXPECT_TRUE(Apart(b.rect, ad)) << b.path << " lies under the banner";
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleScreenLayoutTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2340}, ScreenSize{720, 1280},
                                           ScreenSize{1920, 1080}, ScreenSize{1280, 720}, ScreenSize{2048, 1536}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
