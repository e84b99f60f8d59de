// The battle screen beside the bottom banner ad, on the screens players hold. With the banner up,
// no button, no cell of the largest grid and not the joystick may lie under the strip, where a
// finger would hit the ad; no cell lies under a control; and both armies stand in sight above
// the strip, during placement and once the camera has glided to the battle. The pause menu and the
// end panels keep their buttons clear of it too.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "army/grid_cell.h"
#include "battle_screen_world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "services/sdk/house_ad_view.h"

namespace {

// A phone's or a tablet's screen: its pixels and its diagonal in inches, which give its density.
// Without a diagonal the screen keeps the default density and only its layout is checked.
struct PhoneScreen {
  int width, height;
  float inches = 0;
  float dpi() const {
    return inches > 0 ? std::hypot(static_cast<float>(width), static_cast<float>(height)) / inches : 160.0f;
  }
};
void PrintTo(const PhoneScreen& s, std::ostream* out) {
  *out << s.width << "x" << s.height;
  if (s.inches > 0) *out << " on " << s.inches << " inches (" << s.dpi() << " dpi)";
}

class BattleScreenLayoutTest : public screens_test::BattleScreenWorld, public ::testing::WithParamInterface<PhoneScreen> {
 protected:
  BattleScreenLayoutTest() {
    bf::Screen::SetSize(GetParam().width, GetParam().height);
    bf::Screen::SetDpi(GetParam().dpi());
  }

  // Loads the six-by-six level with the banner already up, as it is once the ad has loaded.
  void LoadWithBanner() {
    LoadLevel(7, 5000);
    sdk::BannerView* banner = sdk::BannerView::Create(sdk::BannerPosition::BottomCenter);
    Frames(1);
    bf::UiSystem::Get().Refresh();
    bf::Transform* strip = banner->transform().Find("Strip");
    ASSERT_NE(strip, nullptr);
    ad = bf::RectTransform::Of(strip->gameObject()).screenRect();
    ASSERT_GT(ad.width, 0);
    const bf::Rect told = banner->StripArea();  // what the strip tells the screens it covers
    EXPECT_NEAR(told.x, ad.x, 0.5f);
    EXPECT_NEAR(told.y, ad.y, 0.5f);
    EXPECT_NEAR(told.width, ad.width, 0.5f);
    EXPECT_NEAR(told.height, ad.height, 0.5f);
  }

  static bf::Rect RectOf(const std::string& path) {
    bf::GameObject* o = bf::SceneManager::GetActiveScene().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? bf::RectTransform::Of(*o).screenRect() : bf::Rect{};
  }
  static bool Apart(const bf::Rect& a, const bf::Rect& b) {
    return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
           b.y + b.height <= a.y + 0.5f;
  }
  static bool Nested(const std::string& a, const std::string& b) {
    return a.rfind(b + "/", 0) == 0 || b.rfind(a + "/", 0) == 0;
  }
  static bf::Vector3 OnScreen(const bf::Vector3& world) { return bf::Camera::main()->WorldToScreenPoint(world); }

  // Every visible button clear of the banner and of every other button.
  void ExpectButtonsClear(const std::string& when) {
    SCOPED_TRACE(when);
    bf::UiSystem::Get().Refresh();
    const auto buttons = bf::ui::VisibleButtons();
    ASSERT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_TRUE(Apart(buttons[i].rect, ad)) << buttons[i].path << " lies under the banner";
      for (size_t j = i + 1; j < buttons.size(); ++j)
        if (!Nested(buttons[i].path, buttons[j].path)) {
          EXPECT_TRUE(Apart(buttons[i].rect, buttons[j].rect)) << buttons[i].path << " overlaps " << buttons[j].path;
        }
    }
  }

  // A unit's feet and head on the screen, its feet above the banner.
  void ExpectInSight(const bf::GameObject& unit, const std::string& what) {
    const bf::Vector3 feet = OnScreen(unit.transform().position());
    const bf::Vector3 head = OnScreen(unit.transform().position() + bf::Vector3(0, 1.8f, 0));
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    EXPECT_TRUE(feet.z > 0 && feet.x >= 0 && feet.x <= w && feet.y >= ad.y + ad.height && head.y <= h)
        << what << " stands at " << feet.x << "," << feet.y << " (head at " << head.y << "), the banner reaches up to "
        << ad.y + ad.height;
  }
  void ExpectBothArmiesInSight(const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_FALSE(Roster().players.empty());
    ASSERT_FALSE(EnemyManager::Instance->enemies.empty());
    for (const auto& unit : Roster().players)
      if (unit) ExpectInSight(*unit, "player " + unit->name);
    for (const auto& unit : EnemyManager::Instance->enemies)
      if (unit) ExpectInSight(*unit, "enemy " + unit->name);
  }

  bf::Rect ad;
};

TEST_P(BattleScreenLayoutTest, PlacementKeepsButtonsAndCellsClearOfTheBannerAndOfEachOther) {
  LoadWithBanner();
  ExpectButtonsClear("placement");
  const auto buttons = bf::ui::VisibleButtons();
  const GridManager& grid = *GridManager::Instance;
  for (int i = 0; i <= grid.gridX; ++i)
    for (int j = 0; j <= grid.gridZ; ++j) {
      const bf::Vector3 at = OnScreen(grid.CellAt(i, j)->transform().position());
      const std::string cell = "cell " + std::to_string(i) + "," + std::to_string(j);
      EXPECT_FALSE(ad.Contains({at.x, at.y})) << cell << " lies under the banner";
      for (const auto& b : buttons) EXPECT_FALSE(b.rect.Contains({at.x, at.y})) << cell << " lies under " << b.path;
    }
  for (const auto& hero : grid.heroCells) {
    ASSERT_TRUE(hero);
    const bf::Vector3 at = OnScreen(hero->transform().position());
    EXPECT_FALSE(ad.Contains({at.x, at.y})) << "a hero cell lies under the banner";
    for (const auto& b : buttons) EXPECT_FALSE(b.rect.Contains({at.x, at.y})) << "a hero cell lies under " << b.path;
  }
}

TEST_P(BattleScreenLayoutTest, EveryCellOfTheLargestGridIsAtLeastAFingerWide) {
  if (GetParam().inches <= 0) GTEST_SKIP() << "no density given for this screen";
  LoadWithBanner();
  Frames(2);
  const GridManager& grid = *GridManager::Instance;
  const bf::Vector3 half(0, 0, grid.gridspacingoffset * 0.5f);  // the rows run across the view
  const float finger = 48.0f * GetParam().dpi() / 160.0f;  // 48 dp, about 7.6 mm
  for (int i = 0; i <= grid.gridX; ++i)
    for (int j = 0; j <= grid.gridZ; ++j) {
      const bf::Vector3 c = grid.CellAt(i, j)->transform().position();
      const float width = std::abs(OnScreen(c + half).x - OnScreen(c - half).x);
      EXPECT_GE(width, finger) << "cell " << i << "," << j << " is " << width << " px wide";
    }
  for (const auto& hero : grid.heroCells) {
    const bf::Vector3 at = OnScreen(hero->transform().position());
    EXPECT_TRUE(at.z > 0 && at.x >= 0 && at.x <= GetParam().width && at.y >= ad.y + ad.height &&
                at.y <= GetParam().height)
        << "a hero cell lies off the screen at " << at.x << "," << at.y;
  }
}

TEST_P(BattleScreenLayoutTest, BothArmiesStayInSightAboveTheBannerFromPlacementToBattle) {
  LoadWithBanner();
  // The nearest and the farthest row, end to end: the corners of the army.
  const GridManager& grid = *GridManager::Instance;
  for (int j = 0; j <= grid.gridZ; ++j) {
    PlaceTroop(0, 0, j);
    PlaceTroop(0, grid.gridX, j);
  }
  Frames(1);
  ExpectBothArmiesInSight("placement");

  Press("GameUIManager.StartBattle");
  ASSERT_TRUE(GameStateManager::Instance->battleStarted);
  Seconds(1.1f);  // the glide to the battle view
  ExpectBothArmiesInSight("battle");
  ExpectButtonsClear("battle");
  const bf::Rect joystick = RectOf("Level Setup/Battle Screen/Battle Canvas/Battle UI/Joystick");
  EXPECT_TRUE(Apart(joystick, ad)) << "the joystick lies under the banner";
  for (const auto& b : bf::ui::VisibleButtons()) EXPECT_TRUE(Apart(joystick, b.rect)) << "the joystick covers " << b.path;
  EXPECT_TRUE(Visible("GameUIManager.Pause"));
  // The hint about the joystick shows over the battle: it must not hide a button either.
  bf::GameObject* hint = bf::SceneManager::GetActiveScene().FindPath("Level Setup/Battle Screen/Battle Canvas/Hints/First Battle Hint");
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->activeInHierarchy()) << "the first battle shows the hint";
  for (const auto& b : bf::ui::VisibleButtons())
    EXPECT_TRUE(Apart(bf::RectTransform::Of(*hint).screenRect(), b.rect)) << "the hint covers " << b.path;
}

TEST_P(BattleScreenLayoutTest, ThePauseMenuAndTheEndPanelsKeepTheirButtonsClearOfTheBanner) {
  LoadWithBanner();
  PlaceAndStart();
  Press("GameUIManager.Pause");
  ExpectButtonsClear("paused");
  Press("GameUIManager.Resume");
  KillEveryEnemy();
  Seconds(4.0f);  // the victory a second later, the panel two seconds after that
  ExpectButtonsClear("victory");
  EXPECT_TRUE(Visible("GameUIManager.NextLevel"));

  LoadLevel(7, 5000);  // the banner stays up from scene to scene
  PlaceAndStart();
  KillEveryPlayer();
  Seconds(3.0f);
  ExpectButtonsClear("defeat");
  EXPECT_TRUE(Visible("GameUIManager.SkipLevel"));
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
                         ::testing::Values(PhoneScreen{1080, 1920, 6.0f}, PhoneScreen{1080, 2340, 6.5f},
                                           PhoneScreen{720, 1280}, PhoneScreen{1920, 1080, 6.5f},
                                           PhoneScreen{1280, 720}, PhoneScreen{2048, 1536, 9.7f}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
