/*
 * Checks the two consent dialogs: the one shown on the first run and the one opened later from the
 * menu. PrivacyWorld provides both kinds of scene and presses buttons by action name; MenuDialog
 * adds a player who has already consented, with the dialog open. The start dialog saves its switch
 * at once, whereas the menu dialog keeps a change to itself until it is closed with saving. Tests
 * compare the stored preferences with the ad network, the platform reporting switches and the hub
 * events, which must agree with the saved answer. The rest covers template choice, the policy link
 * and styling.
 */
#include "services/privacy_policy_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/ui/driver_queries.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_privacy_dialog_data.h"
#include "services/kiv_privacy_object_spawner.h"
#include "services/kiv_splash_screen_manager.h"
#include "platform/core/screen.h"
#include "services/sdk/ad_network.h"
#include "services/sdk/platform_reporting.h"
#include "services_fixture.h"

namespace {

using services_test::World;

// A scene other than the splash, with the services and a privacy spawner as the menu has.
constexpr const char* kMenuLikeScene = R"({"objects":[
  {"name":"KivSDK","components":[{"type":"KivSDK"},{"type":"KivEventManager"},{"type":"KivAdManager"},{"type":"KivGAManager"}]},
  {"name":"Canvas","components":[{"type":"Canvas"},{"type":"GraphicRaycaster"}],"children":[
    {"name":"Privacy","components":[
      {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
      {"type":"KivPrivacyObjectSpawner","PortraitStartUI":"KivSDK/Privacy Start Portrait","LandscapeStartUI":"KivSDK/Privacy Start Landscape",
       "PortraitMenuUI":"KivSDK/Privacy Menu Portrait","LandscapeMenuUI":"KivSDK/Privacy Menu Landscape"}]}]}]})";

struct PrivacyWorld : World {
  // Both scenes are written before any load, so a test can pick "Kiv_SplashScreen" for the start
  // dialog or "Other" for the menu dialog.
  explicit PrivacyWorld(const nlohmann::json& settings = nlohmann::json::object()) : World(settings) {
    UseShippedSplash();
    assets.Write("scenes/Other.json", kMenuLikeScene);
  }
  KivPrivacyObjectSpawner& Spawner() { return *bf::Engine::current().FindObjectOfType<KivPrivacyObjectSpawner>(true); }
  // Valid after a dialog has been spawned, since it goes through PrivacyPolicyUI. Asking for the
  // base type finds the start and the menu policy alike.
  PrivacyPolicyBase& Dialog() { return *Spawner().PrivacyPolicyUI->GetComponent<PrivacyPolicyBase>(); }
  bool MarkOn() { return Dialog().PolicyEnabledButton->activeSelf(); }
  bool PanelOpen() { return Dialog().PolicyPanel->activeInHierarchy(); }
  // Returns an empty string when the press succeeded, which is why callers compare the result with
  // "".
  std::string Press(const std::string& action) {
    bf::ui::VisibleButtons();  // lays the interface out first
    return bf::ui::PressButton(action, 0);
  }
  // The menu's privacy button.
  void OpenMenuDialog() {
    // Raises the same event the start-up check uses on a first run, then gives the spawner a frame
    // to show the dialog.
    KivEventManager::Instance->OpenPrivacyPolicy.Raise();
    Step();
  }
};

TEST(PrivacyStartDialog, AcceptingUntouchedSavesConsentAndStartsTheServicesOnce) {
  PrivacyWorld world;
  world.Load("Kiv_SplashScreen");
  int starts = 0;
  KivEventManager::Instance->InitializeServices.Subscribe([&] { ++starts; });
  // Beyond the 0.1 s check, which on a first run opens the dialog instead of starting the
  // services.
  world.Run(0.3);
  ASSERT_TRUE(world.Spawner().PrivacyPolicyUI);
  EXPECT_EQ(world.Spawner().PrivacyPolicyUI->name, "Privacy Start Landscape");
  EXPECT_TRUE(world.PanelOpen());
  EXPECT_TRUE(world.MarkOn()) << "no answer yet reads as consent in the dialog";
  EXPECT_FALSE(sdk::PlatformReporting::Current().enabled) << "reporting is off while the question is open";
  // The switch in the dialog already reads as on, yet the network must not count that as consent
  // until the player accepts.
  EXPECT_FALSE(sdk::AdNetwork::Get().HasUserConsent());

  ASSERT_EQ(world.Press("StartPrivacyPolicy.AcceptStartPolicy"), "");
  // Accepting starts the services within the press, and exactly once; the splash then carries on
  // from there.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(bf::PlayerPrefs::GetInt("HAS_CONSENT", -1), 1);
  EXPECT_EQ(bf::PlayerPrefs::GetInt("START_POLICY_SHOWN", -1), 1);
  EXPECT_FALSE(world.PanelOpen());
  EXPECT_TRUE(sdk::PlatformReporting::Current().enabled);
  // This switch runs opposite to consent: agreeing clears the limit, and withdrawing sets it.
  EXPECT_FALSE(sdk::PlatformReporting::Current().limitUserTracking);
  EXPECT_TRUE(sdk::AdNetwork::Get().HasUserConsent());
}

TEST(PrivacyStartDialog, ASwitchedOffToggleIsSavedAtOnceAndTheNextRunAsksAgain) {
  {
    // The block ends the first world before the next one is built, because the engine, hub and
    // preferences are reached through global access.
    PrivacyWorld world;
    world.Load("Kiv_SplashScreen");
    world.Run(0.3);
    ASSERT_EQ(world.Press("StartPrivacyPolicy.ToggleConsent"), "");
    EXPECT_FALSE(world.MarkOn());
    // Switching off is saved without waiting for the accept button, so closing the game here
    // cannot turn a refusal into consent.
    EXPECT_EQ(bf::PlayerPrefs::GetInt("HAS_CONSENT", -1), 0);
    EXPECT_FALSE(bf::PlayerPrefs::HasKey("START_POLICY_SHOWN"));
  }

  PrivacyWorld nextRun;  // closed before accepting: the answer so far is all that was kept
  // Puts back by hand the answer the first run saved. START_POLICY_SHOWN stays unset, since the
  // dialog was never accepted.
  bf::PlayerPrefs::SetInt("HAS_CONSENT", 0);
  nextRun.Load("Kiv_SplashScreen");
  nextRun.Run(0.3);
  ASSERT_TRUE(nextRun.Spawner().PrivacyPolicyUI);
  // A stored consent value alone does not count as an answered dialog, so the question comes up
  // again, this time with the mark off as saved.
  EXPECT_TRUE(nextRun.PanelOpen());
  EXPECT_FALSE(nextRun.MarkOn());
  ASSERT_EQ(nextRun.Press("StartPrivacyPolicy.AcceptStartPolicy"), "");
  EXPECT_EQ(bf::PlayerPrefs::GetInt("HAS_CONSENT", -1), 0);
  EXPECT_FALSE(sdk::AdNetwork::Get().HasUserConsent());
  EXPECT_FALSE(sdk::PlatformReporting::Current().enabled);
}

// Starts from a player who accepted earlier: policy shown, consent 1. Because of that flag the
// start-up check opens no dialog, and the one on screen comes from OpenMenuDialog.
struct MenuDialog : PrivacyWorld {
  int changes = 0;
  explicit MenuDialog(const nlohmann::json& settings = nlohmann::json::object()) : PrivacyWorld(settings) {
    bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
    bf::PlayerPrefs::SetInt("HAS_CONSENT", 1);
    Load("Other");
    Run(0.3);
    // Subscribed after the start-up time has passed, so the counter holds just the changes made
    // through the dialog.
    KivEventManager::Instance->ConsentStatusChanged.Subscribe([this] { ++changes; });
    OpenMenuDialog();
  }
};

TEST(PrivacyMenuDialog, ALandscapeGameSpawnsTheLandscapeMenuDialogOnce) {
  MenuDialog world;
  ASSERT_TRUE(world.Spawner().PrivacyPolicyUI);
  // The spawner picks the menu template because the active scene is not the splash scene.
  EXPECT_FALSE(world.Spawner().isSplashScene);
  EXPECT_EQ(world.Spawner().PrivacyPolicyUI->name, "Privacy Menu Landscape");
  // Kept to compare addresses below: closing hides the dialog without destroying it, and opening
  // it again must reuse the same object, not stack a second one.
  bf::GameObject* first = world.Spawner().PrivacyPolicyUI.get();
  ASSERT_EQ(world.Press("MenuPrivacyPolicy.CloseMenuPolicy"), "");  // the close button or save: both close
  EXPECT_FALSE(world.PanelOpen());
  world.OpenMenuDialog();
  EXPECT_EQ(world.Spawner().PrivacyPolicyUI.get(), first);
  EXPECT_TRUE(world.PanelOpen());
}

// The template follows the screen the game runs on, whatever the settings say: an upright phone
// gets the upright dialog instead of a landscape one running past both edges.
TEST(PrivacyStartDialog, TheTemplateFollowsTheScreensOrientation) {
  struct Case {
    int width, height;
    bool settingsPortrait;
    const char* dialog;
    const char* splash;
  };
  // In each case the setting contradicts the screen. A 1080 by 1920 screen with isPortrait false
  // must still give the portrait dialog and splash, and 1920 by 1080 with isPortrait true the
  // landscape ones.
  for (const Case& c : {Case{1080, 1920, false, "Privacy Start Portrait", "Splash Portrait"},
                        Case{1920, 1080, true, "Privacy Start Landscape", "Splash Landscape"}}) {
    SCOPED_TRACE(c.dialog);
    // Set before the world is built and the scene loads, because the templates are chosen from the
    // size found then.
    bf::Screen::SetSize(c.width, c.height);
    PrivacyWorld world(nlohmann::json{{"isPortrait", c.settingsPortrait}});
    world.Load("Kiv_SplashScreen");
    world.Run(0.3);
    ASSERT_TRUE(world.Spawner().PrivacyPolicyUI);
    EXPECT_EQ(world.Spawner().PrivacyPolicyUI->name, c.dialog);
    auto* splash = bf::Engine::current().FindObjectOfType<KivSplashScreenManager>(true);
    ASSERT_TRUE(splash && splash->SplashScreenObject);
    EXPECT_EQ(splash->SplashScreenObject->name, c.splash);
  }
  // The screen size is global and outlives the world, so it goes back to landscape for the tests
  // that expect landscape templates.
  bf::Screen::SetSize(1920, 1080);
}

TEST(PrivacyMenuDialog, ClosingWithoutSavingChangesNothing) {
  MenuDialog world;
  ASSERT_EQ(world.Press("MenuPrivacyPolicy.ToggleConsent"), "");
  EXPECT_FALSE(world.MarkOn());
  // Called directly so that the test chooses the argument: false closes without saving, true saves
  // first.
  world.Dialog().GetComponent<MenuPrivacyPolicy>()->CloseMenuPolicy(false);
  EXPECT_EQ(bf::PlayerPrefs::GetInt("HAS_CONSENT", -1), 1);
  EXPECT_EQ(world.changes, 0);
  world.OpenMenuDialog();
  // The dialog object is reused, so the mark has to be set again from the saved value on opening;
  // otherwise the discarded switch would still show as off.
  EXPECT_TRUE(world.MarkOn()) << "reopened on the saved state";
}

TEST(PrivacyMenuDialog, SavingTheStoredValueRaisesNothingAndLeavesTheSwitches) {
  MenuDialog world;
  // Resets the reporting switches to their defaults and then turns one off by hand. The stored
  // consent and the dialog both say yes, so saving must neither raise the event nor touch the
  // switches, and the marker stays false.
  sdk::PlatformReporting::Current() = sdk::PlatformReporting{};
  sdk::PlatformReporting::Current().deviceStatsEnabled = false;  // a marker that a switch-setting would clear
  world.Dialog().GetComponent<MenuPrivacyPolicy>()->CloseMenuPolicy(true);
  EXPECT_EQ(world.changes, 0);
  EXPECT_FALSE(sdk::PlatformReporting::Current().deviceStatsEnabled);
  EXPECT_FALSE(world.PanelOpen());
}

TEST(PrivacyMenuDialog, WithdrawingAndSavingTellsTheNetworkThePlatformAndAnalyticsOnce) {
  MenuDialog world;
  // Gives the network consent beforehand, so the false checked below must come from the save and
  // cannot be a leftover default.
  sdk::AdNetwork::Get().SetHasUserConsent(true);
  ASSERT_EQ(world.Press("MenuPrivacyPolicy.ToggleConsent"), "");
  world.Dialog().GetComponent<MenuPrivacyPolicy>()->CloseMenuPolicy(true);
  // A single event, although the preference, the ad network and the platform switches all change
  // with it.
  EXPECT_EQ(world.changes, 1);
  EXPECT_EQ(bf::PlayerPrefs::GetInt("HAS_CONSENT", -1), 0);
  EXPECT_FALSE(sdk::AdNetwork::Get().HasUserConsent());
  EXPECT_FALSE(sdk::PlatformReporting::Current().enabled);
  EXPECT_FALSE(sdk::PlatformReporting::Current().performanceReportingEnabled);
  EXPECT_TRUE(sdk::PlatformReporting::Current().limitUserTracking);
}

// Builds a fresh dialog for each address. The http and https ones must reach the opener unchanged
// and exactly once, while the script, file and empty ones must not reach it at all.
TEST(PrivacyPolicyLink, OpensOnlyAWebAddress) {
  const std::vector<std::pair<std::string, bool>> table = {{"https://example.org/privacy", true},
                                                           {"http://example.org/p", true},
                                                           {"javascript:alert(1)", false},
                                                           {"file:///etc/passwd", false},
                                                           {"", false}};
  for (const auto& [url, opens] : table) {
    SCOPED_TRACE(url);
    MenuDialog world(nlohmann::json{{"PrivacyPolicyURL", url}});
    std::vector<std::string> opened;
    // Records the address instead of opening a browser. The lambda refers to the local list, so
    // the previous opener is restored before that list goes out of scope.
    auto previous = bf::Application::SetUrlOpener([&](const std::string& u) {
      opened.push_back(u);
      return true;
    });
    // The press succeeds for a refused address too; the refusal shows just in the opener not being
    // called.
    ASSERT_EQ(world.Press("PrivacyPolicyBase.OpenPrivacyPolicy"), "");
    bf::Application::SetUrlOpener(previous);
    EXPECT_EQ(opened, opens ? std::vector<std::string>{url} : std::vector<std::string>{});
  }
}

}  // namespace

namespace {

TEST(PrivacyDialogStyle, TheInterfaceSettingsStyleTheSpawnedDialog) {
  PrivacyWorld world;
  // Written before the load, so the dialog is spawned with these values. The accept button gets a
  // sprite but no colour, which is why white is expected for it below.
  world.WriteUISettings({{"PrivacyAcceptButtonSprite", "shape/square"},
                         {"PrivacyDialogBGColor", {0.1, 0.2, 0.3, 1}},
                         {"PrivacyTextColor", {0, 0, 1, 1}},
                         {"PrivacyLinkButtonTextColor", {1, 0, 1, 1}},
                         {"PrivacyFont", "DejaVuSans"}});
  bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
  world.Load("Other");
  world.Run(0.3);
  world.OpenMenuDialog();
  auto* data = world.Spawner().PrivacyPolicyUI->GetComponent<KivPrivacyDialogData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->AcceptButton->sprite.name, "shape/square");
  EXPECT_EQ(data->AcceptButton->color, (bf::Color{1, 1, 1, 1}));
  EXPECT_EQ(data->Background->color, (bf::Color{0.1f, 0.2f, 0.3f, 1}));
  ASSERT_TRUE(data->CloseButton) << "the menu dialog has a close button";
  // There is no entry for the close button in the settings above, so it keeps plain white.
  EXPECT_EQ(data->CloseButton->color, (bf::Color{1, 1, 1, 1}));
  // One text colour serves both the title and the body, while the link button has its own entry
  // and must not pick up the shared blue.
  EXPECT_EQ(data->TitleText->color, (bf::Color{0, 0, 1, 1}));
  EXPECT_EQ(data->BodyText->color, (bf::Color{0, 0, 1, 1}));
  EXPECT_EQ(data->LinkButtonText->color, (bf::Color{1, 0, 1, 1}));
  EXPECT_EQ(data->AcceptButtonText->font, "DejaVuSans");
}

}  // namespace
