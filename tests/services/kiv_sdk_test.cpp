/*
 * Checks the start-up decision of the KivSDK root, its survival across scene loads, and the
 * loading of its settings assets. The start-up tests use a scene holding just the root and the
 * event hub, and record which events the hub raises. The scene name and the stored
 * START_POLICY_SHOWN flag decide the result, so both are set before the load. The settings tests
 * go through the asset database instead, once with the shipped assets and once with a deliberately
 * malformed key.
 */
#include "services/kiv_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "platform/assets/asset_database.h"
#include "platform/store/store.h"
#include "services/kiv_event_manager.h"
#include "services_fixture.h"

namespace {

using services_test::World;

// The root and the hub alone, so only the start-up check answers the events.
constexpr const char* kRootScene =
    R"({"objects":[{"name":"KivSDK","components":[{"type":"KivSDK"},{"type":"KivEventManager"}]}]})";

// Appends the names of three hub events to one list, so their order can be compared as well as
// their presence. Attach needs a loaded scene, since the hub instance comes from it, and must run
// before the 0.1 s delay is over or the events are missed.
struct SdkRecorder {
  std::vector<std::string> raised;
  void Attach() {
    KivEventManager& hub = *KivEventManager::Instance;
    hub.ShowSplashScreenAtStart.Subscribe([this] { raised.push_back("ShowSplashScreenAtStart"); });
    hub.OpenPrivacyPolicy.Subscribe([this] { raised.push_back("OpenPrivacyPolicy"); });
    hub.InitializeServices.Subscribe([this] { raised.push_back("InitializeServices"); });
  }
};

struct CheckCase {
  const char* scene;
  bool policyShown;
  std::vector<std::string> expected;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// has to stay in the same namespace as CheckCase.
void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.scene << (c.policyShown ? ", policy shown before" : ", policy never shown");
}

class KivSDKStartCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(KivSDKStartCheck, RaisesTheStartEventsInOrderAfterTheDelay) {
  const CheckCase& c = GetParam();
  World world;
  // The same objects are saved under the name the case asks for, so the scene name is the one
  // thing that differs between the splash and the other scene.
  world.assets.Write(std::string("scenes/") + c.scene + ".json", kRootScene);
  if (c.policyShown) bf::PlayerPrefs::SetInt(SavedKeys::START_POLICY_SHOWN, 1);
  world.Load(c.scene);
  SdkRecorder recorder;
  recorder.Attach();

  // The three runs add up to 0.08 s, 0.18 s and 1.18 s: before the check, just after it, and long
  // enough to reveal a second one.
  world.Run(0.08);
  EXPECT_TRUE(recorder.raised.empty()) << "the check waits 0.1 s";
  world.Run(0.1);
  EXPECT_EQ(recorder.raised, c.expected);
  world.Run(1.0);
  EXPECT_EQ(recorder.raised, c.expected) << "the check runs once";
}

// The two inputs act separately. The splash scene puts ShowSplashScreenAtStart in front, and the
// stored flag picks InitializeServices over OpenPrivacyPolicy in either scene.
INSTANTIATE_TEST_SUITE_P(
    KivSDK, KivSDKStartCheck,
    ::testing::Values(CheckCase{"Kiv_SplashScreen", false, {"ShowSplashScreenAtStart", "OpenPrivacyPolicy"}},
                      CheckCase{"Kiv_SplashScreen", true, {"ShowSplashScreenAtStart", "InitializeServices"}},
                      CheckCase{"Other", false, {"OpenPrivacyPolicy"}},
                      CheckCase{"Other", true, {"InitializeServices"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
      // Turns the inputs into names such as SplashSceneFirstRun, which must be unique and free of
      // spaces. The comparison goes through std::string because scene is a char pointer, and
      // comparing pointers would not compare the text.
      return std::string(info.param.scene == std::string("Other") ? "OtherScene" : "SplashScene") +
             (info.param.policyShown ? "LaterRun" : "FirstRun");
    });

TEST(KivSDKRoot, SurvivesSceneLoadsAndALaterCopyRemovesItself) {
  World world;
  world.assets.Write("scenes/Kiv_SplashScreen.json", kRootScene);
  bf::PlayerPrefs::SetInt(SavedKeys::START_POLICY_SHOWN, 1);
  world.Load("Kiv_SplashScreen");
  KivSDK* first = KivSDK::Instance.get();
  ASSERT_NE(first, nullptr);
  int starts = 0;
  // Subscribed on the first hub, before its check is due. The count stays valid after the second
  // load because that hub lives on.
  KivEventManager::Instance->InitializeServices.Subscribe([&] { ++starts; });

  world.Load("Kiv_SplashScreen");  // brings a second root and hub
  world.Run(0.5);
  // Comparing addresses shows that the original stayed and the newcomer gave way, which a count of
  // one root alone would not tell.
  EXPECT_EQ(KivSDK::Instance.get(), first);
  EXPECT_EQ(starts, 1) << "the copy neither registers nor runs its own check";
  int roots = 0;
  for (auto* sdk : bf::Engine::current().FindObjectsOfType<KivSDK>(true)) {
    (void)sdk;
    ++roots;
  }
  EXPECT_EQ(roots, 1);
}

// Uses a bare engine on the real source assets instead of World, whose settings are written for
// tests. The literals pin the shipped values, so a deliberate change to those assets has to be
// made here too.
TEST(KivSDKSettings, ShippedAssetsLoadWithTheirDefaults) {
  bf::Engine engine;
  engine.AddSystem(std::make_unique<bf::AssetDatabase>(BF_SOURCE_ASSETS_DIR));
  auto settings = KivSDK::Settings();
  auto ui = KivSDK::UISettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(settings->assetName, KivSDK::kSettingsPath);
  EXPECT_EQ(ui->assetName, KivSDK::kUISettingsPath);
  EXPECT_TRUE(settings->enableAds);
  EXPECT_EQ(settings->appOpenCooldown, 150);
  EXPECT_EQ(settings->InterstitialRetries, 10);
  EXPECT_EQ(settings->RewardedRetries, 10);
  EXPECT_FALSE(settings->RewardedID.empty());
  EXPECT_EQ(ui->SplashProgressBarFillColor, (bf::Color{0, 0.359648f, 0.749020f, 1}));
}

// The value has 18 characters where 86 are needed, so loading must throw. The message has to name
// the field by its path, to help whoever edits the settings, without copying the secret into a
// log.
TEST(KivSDKSettings, AMalformedKeyIsReportedWithoutItsValue) {
  World world(nlohmann::json{{"AccountKey", "short-secret-value"}});
  try {
    bf::AssetDatabase::Get().LoadAsset(KivSDK::kSettingsPath);
    // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
    FAIL() << "a key of the wrong shape loads";
  } catch (const bf::AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("/AccountKey"), std::string::npos) << what;
    EXPECT_EQ(what.find("short-secret-value"), std::string::npos) << what;
  }
}

TEST(KivSDKSettings, WellFormedKeys) {
  // 43 + 41 + 2 gives the required 86 characters, and the mix covers letters, underscore, hyphen
  // and digit. The rejected keys are one too short, one too long, and one of the right length that
  // contains a slash.
  EXPECT_TRUE(KivSDK_Settings::IsWellFormedAccountKey(std::string(43, 'a') + std::string(41, '_') + "-9"));
  EXPECT_FALSE(KivSDK_Settings::IsWellFormedAccountKey(std::string(85, 'a')));
  EXPECT_FALSE(KivSDK_Settings::IsWellFormedAccountKey(std::string(87, 'a')));
  EXPECT_FALSE(KivSDK_Settings::IsWellFormedAccountKey(std::string(85, 'a') + "/"));
}

}  // namespace
