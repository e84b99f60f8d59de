// The real main menu, loaded headless: the coin total, the audio switch and its saved key, the
// add-coins ad with and without an ad service, Play through the loading screen, and the scene
// "Loading" going on to the menu.
#include "screens/menu.h"

#include <gtest/gtest.h>

#include "app/driver/driver.h"
#include "frame/currency_manager.h"
#include "menu_world.h"
#include "app/driver/dialog_state_field.h"
#include "platform/ui/driver_queries.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/load_screen_manager.h"
#include "screens/message_dialog.h"
#include "screens/sound_manager.h"
#include "services/kiv_ad_manager.h"
#include "services/sdk/ad_network.h"

namespace {

class MenuTest : public menu_test::MenuWorld {
 protected:
  void SetUp() override { PublishDialogsToDriver(); }
  static int Saved(const char* key) { return bf::PlayerPrefs::GetInt(key, -1); }
  static std::string CoinLabel() { return Menu::Instance->coinsText->text; }
  // The audio switch is one control: exactly one of its two buttons is visible, and its words.
  static std::string SwitchShows() {
    std::string shown;
    int visible = 0;
    for (const auto& b : bf::ui::VisibleButtons())
      if (b.action == "Menu.ToggleAudio") {
        ++visible;
        shown = bf::GameObject::Find(b.path)->GetComponentInChildren<bf::Text>()->text;
      }
    return visible == 1 ? shown : std::to_string(visible) + " audio buttons visible";
  }
  // Runs frames until the scene of that name is active, for at most `seconds`.
  bool WaitForScene(const std::string& name, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / menu_test::kFrame) && ActiveScene() != name; ++i) Frames(1);
    if (ActiveScene() != name) return false;
    Frames(1);  // the new scene's start-up
    return true;
  }
};

TEST_F(MenuTest, AFreshInstallOpensWithAudioOffAndStoresIt) {
  Load("Menu");
  ASSERT_TRUE(Menu::Instance);
  EXPECT_FALSE(Menu::Instance->audioOn());
  EXPECT_EQ(Saved("EnableAudio"), 0);
  EXPECT_EQ(SwitchShows(), "SOUND OFF");
  EXPECT_FALSE(SoundManager::Instance->audioEnabled);
  EXPECT_EQ(CoinLabel(), "0");
}

TEST_F(MenuTest, TheAudioToggleFlipsTheSwitchAndStoresItEachTime) {
  Load("Menu");
  Press("Menu.ToggleAudio");
  EXPECT_TRUE(Menu::Instance->audioOn());
  EXPECT_EQ(Saved("EnableAudio"), 1);
  EXPECT_TRUE(SoundManager::Instance->audioEnabled);
  EXPECT_EQ(SwitchShows(), "SOUND ON");
  Press("Menu.ToggleAudio");
  EXPECT_FALSE(Menu::Instance->audioOn());
  EXPECT_EQ(SwitchShows(), "SOUND OFF");
  EXPECT_EQ(Saved("EnableAudio"), 0);
  EXPECT_FALSE(SoundManager::Instance->audioEnabled);
}

TEST_F(MenuTest, TheSavedSwitchIsShownWhenTheMenuOpens) {
  bf::PlayerPrefs::SetInt("EnableAudio", 1);
  SetWallet(250);
  Load("Menu");
  EXPECT_TRUE(Menu::Instance->audioOn());
  EXPECT_EQ(SwitchShows(), "SOUND ON");
  EXPECT_EQ(CoinLabel(), "250");
}

TEST_F(MenuTest, WithoutAnAdServiceAddCoinsShowsNoAdsAndGrantsNothing) {
  SetWallet(40);
  Load("Menu");
  Press("Menu.AddCoins");
  const auto dialog = bf::driver::CurrentState()["dialog"];
  EXPECT_EQ(dialog["title"], "No Ads");
  EXPECT_EQ(dialog["message"], "Ads are not available at the moment.");
  EXPECT_EQ(Saved("Coins"), 40);
  EXPECT_EQ(CoinLabel(), "40");
  EXPECT_EQ(bf::driver::CurrentState()["labels"]["coinsText"], "40");
  Press("MessageDialog.Ok");
  EXPECT_FALSE(MessageDialog::Instance->IsShowing());
}

TEST_F(MenuTest, PlayGoesThroughTheLoadingScreenToTheFirstBattle) {
  Load("Menu");
  Press("Menu.Play");
  Seconds(0.2f);
  ASSERT_TRUE(LoadScreenManager::instance);
  EXPECT_TRUE(LoadScreenManager::instance->content->activeSelf());
  EXPECT_TRUE(WaitForScene("Desert", 3.0f));
}

TEST_F(MenuTest, PlayOpensTheBattlefieldOfTheSavedLevel) {
  WriteFile("resources/Level data.json", R"({"type": "LevelData", "levels": [
      {"gridSize": 2, "units": ["Enemies/Orc Warrior", null, null, null], "playerCoins": 100, "scene": "Desert"},
      {"gridSize": 2, "units": ["Enemies/Orc Warrior", null, null, null], "playerCoins": 100, "scene": "Forest"}]})");
  bf::PlayerPrefs::SetInt("currentLevel", 1);
  Load("Menu");
  Press("Menu.Play");
  EXPECT_TRUE(WaitForScene("Forest", 3.0f));
}

TEST_F(MenuTest, TheLoadingSceneGoesOnToTheMenu) {
  Load("Loading");
  ASSERT_TRUE(LoadScreenManager::instance);
  EXPECT_TRUE(LoadScreenManager::instance->content->activeSelf());
  EXPECT_TRUE(WaitForScene("Menu", 3.0f));
  EXPECT_TRUE(Menu::Instance);
}

// The whole first run as a player meets it: the splash starts the services and leads through
// "Loading" to the menu, where a watched ad pays exactly 100 coins and a closed one pays none.
TEST_F(MenuTest, AWatchedAdAddsExactlyOneHundredCoins) {
  bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
  bf::PlayerPrefs::SetInt("HAS_CONSENT", 1);
  SetWallet(30);
  Load("Kiv_SplashScreen");
  ASSERT_TRUE(WaitForScene("Menu", 20.0f));
  Seconds(3.0f);  // the rewarded ad loads
  ASSERT_TRUE(KivAdManager::Instance);
  sdk::AdNetwork& network = sdk::AdNetwork::Get();
  network.config.rewarded = sdk::RewardedOutcome::Watch;
  ASSERT_TRUE(KivAdManager::Instance->CanShowRewardedAd());

  Press("Menu.AddCoins");
  Seconds(static_cast<float>(network.config.adSeconds) + 2.0f);
  EXPECT_EQ(Saved("Coins"), 130);
  EXPECT_EQ(CoinLabel(), "130");
  EXPECT_TRUE(bf::driver::CurrentState()["dialog"].is_null());
}

struct FillCase {
  float drawn;
  float target;
};
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.drawn << " drawn, fills to " << c.target; }

class LoadTargetTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(LoadTargetTest, TheBarFillsToAMarkBetweenAlmostHalfAndFull) {
  EXPECT_NEAR(LoadScreenManager::TargetFill(GetParam().drawn), GetParam().target, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Marks, LoadTargetTest,
                         ::testing::Values(FillCase{0.2f, 0.65f}, FillCase{0.7f, 0.7f}, FillCase{0.0f, 0.45f},
                                           FillCase{0.5f, 0.5f}, FillCase{0.49f, 0.94f}, FillCase{1.0f, 1.0f}),
                         [](const auto& info) { return "drawn" + std::to_string(static_cast<int>(info.param.drawn * 100)); });

}  // namespace
