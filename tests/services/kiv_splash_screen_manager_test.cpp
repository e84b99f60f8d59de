/*
 * Runs the game's splash scene from load to hand-over and checks when the loading bar moves, rests
 * and lets "Menu" in. SplashWorld installs the shipped splash and offers the bar value, the scene
 * name and a bounded wait for a scene change. A test stores preferences and settings first, loads
 * the scene, then advances time in small runs, since the start-up check, the bar and the ad
 * network each work over several frames. The remaining tests cover a timed splash and the styling
 * taken from the interface settings.
 */
#include "services/kiv_splash_screen_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/scene_manager.h"
#include "platform/ui/driver_queries.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_sdk.h"
#include "services/kiv_splash_screen_data.h"
#include "services/sdk/ad_network.h"
#include "services_fixture.h"

namespace {

using services_test::World;

// The game's splash scene on a test's settings; the scene after it is "Menu".
struct SplashWorld : World {
  explicit SplashWorld(const nlohmann::json& settings = nlohmann::json::object()) : World(settings) {
    UseShippedSplash();
  }
  // Looks the manager up on each call because a scene change can replace it. It dereferences the
  // result, so it may be used just while a scene with a splash manager is loaded.
  KivSplashScreenManager& Splash() { return *bf::Engine::current().FindObjectOfType<KivSplashScreenManager>(true); }
  // Returns -1 when there is no bar, a value below any the tests expect, so a missing bar fails
  // the comparison instead of crashing.
  float Bar() { return Splash().loadingBar ? Splash().loadingBar->value : -1; }
  std::string Scene() { return bf::SceneManager::GetActiveScene().name(); }
  // Frames until the scene changes or `seconds` have passed; the seconds it took.
  double RunUntilSceneChanges(double seconds) {
    // Unscaled time keeps the limit independent of the game's time scale. The limit is tested
    // between frames, so the returned time can exceed it by about a frame.
    const double start = engine->unscaledTime();
    const std::string from = Scene();
    while (Scene() == from && engine->unscaledTime() - start < seconds) Step();
    return engine->unscaledTime() - start;
  }
};

TEST(KivSplashScreenManager, ALaterRunWaitsOnlyForTheAdNetworkThenLetsTheNextSceneIn) {
  SplashWorld world;
  // Set before the load, because the ad network is started soon after it and the delay must be in
  // place by then.
  sdk::AdNetwork::Get().config.initSeconds = 3;
  bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
  bf::PlayerPrefs::SetInt("HAS_CONSENT", 1);
  world.Load("Kiv_SplashScreen");
  int allLoaded = 0;
  KivEventManager::Instance->AllSDKsLoaded.Subscribe([&] { ++allLoaded; });
  world.Run(0.2);
  EXPECT_TRUE(world.Splash().AnalyticsSDKReady) << "analytics is ready in the frame the services start";
  EXPECT_FALSE(world.Splash().AdSDKReady);
  world.Run(2.0);
  // 0.2 a second, up to the first value above 0.42.
  EXPECT_GT(world.Bar(), 0.42f);
  // One frame at 60 a second adds 0.2 / 60, about 0.0033, so the bar can overshoot 0.42 to roughly
  // 0.4233 at most. The extra 1e-4 allows for float rounding.
  EXPECT_LT(world.Bar(), 0.42f + 0.2f / 60 + 1e-4f);
  const float resting = world.Bar();
  // This brings the run to 3.0 s. The services start after the 0.1 s check and the network needs 3
  // s more, so it is still not ready and the bar must not have moved.
  world.Run(0.8);
  EXPECT_EQ(world.Bar(), resting) << "the bar rests until the ad network is ready";
  EXPECT_EQ(world.Scene(), "Kiv_SplashScreen");
  while (!world.Splash().SDksReady) world.Step();
  world.Step();  // the routine sees the flag in its next frame
  EXPECT_EQ(allLoaded, 1);
  EXPECT_FLOAT_EQ(world.Bar(), 0.95f);
  // After the jump to 0.95 the splash holds for about 0.2 s before the next scene. The tolerance
  // of 0.05 s is three frames at 60 a second.
  const double held = world.RunUntilSceneChanges(2);
  EXPECT_EQ(world.Scene(), "Menu");
  EXPECT_NEAR(held, 0.2, 0.05);
  EXPECT_TRUE(world.Logged("KivSDK: Next scene is ready."));
}

// With ads off no network report can be relied on, so the splash must not wait for one. Five
// seconds is just the limit for the wait; reaching "Menu" is what counts.
TEST(KivSplashScreenManager, WithAdsOffTheFirstLoadStillFinishes) {
  SplashWorld world(nlohmann::json{{"enableAds", false}});
  bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
  world.Load("Kiv_SplashScreen");
  world.RunUntilSceneChanges(5);
  EXPECT_EQ(world.Scene(), "Menu");
}

TEST(KivSplashScreenManager, TheFirstRunWaitsForTheConsentDialog) {
  SplashWorld world;
  world.Load("Kiv_SplashScreen");
  int starts = 0;
  KivEventManager::Instance->InitializeServices.Subscribe([&] { ++starts; });
  // A full minute shows that no timeout skips the question: the bar rests just above 0.42 and the
  // services stay off until the player answers.
  world.Run(60);
  EXPECT_EQ(world.Scene(), "Kiv_SplashScreen");
  EXPECT_GT(world.Bar(), 0.42f);
  EXPECT_LT(world.Bar(), 0.43f);
  EXPECT_EQ(starts, 0);
  // An empty string means the press went through. The services start within the press itself, as
  // the count is checked with no frame in between.
  ASSERT_EQ(bf::ui::PressButton("StartPrivacyPolicy.AcceptStartPolicy", 0), "");
  EXPECT_EQ(starts, 1);
  // The default of -1 tells a value that was never saved from a saved 0.
  EXPECT_EQ(bf::PlayerPrefs::GetInt("HAS_CONSENT", -1), 1) << "the toggle starts on";
  EXPECT_EQ(bf::PlayerPrefs::GetInt("START_POLICY_SHOWN", -1), 1);
  world.RunUntilSceneChanges(3);
  EXPECT_EQ(world.Scene(), "Menu");
}

// A way out to the menu loads the first scene again: the services reported long ago and will not
// again, so the splash must lead on instead of waiting on a blank screen for ever.
TEST(KivSplashScreenManager, TheFirstSceneEnteredAgainLeadsOnWithoutWaiting) {
  for (bool adsOn : {true, false}) {
    SCOPED_TRACE(adsOn ? "ads on" : "ads off");
    SplashWorld world(nlohmann::json{{"enableAds", adsOn}});
    bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
    world.Load("Kiv_SplashScreen");
    world.RunUntilSceneChanges(10);
    ASSERT_EQ(world.Scene(), "Menu");
    int starts = 0;
    // Added after the first pass has finished, so the expected count is 0 and a single repeated
    // start would show.
    KivEventManager::Instance->InitializeServices.Subscribe([&] { ++starts; });
    // Index 0 is the splash scene. The change is seen after the next step, hence the Step before
    // the scene name is checked.
    bf::SceneManager::LoadScene(0);
    world.Step();
    ASSERT_EQ(world.Scene(), "Kiv_SplashScreen");
    const double held = world.RunUntilSceneChanges(5);
    EXPECT_EQ(world.Scene(), "Menu");
    EXPECT_LT(held, 1.0) << "only the splash's short hold, no wait for reports";
    EXPECT_EQ(starts, 0) << "the services are not started a second time";
    EXPECT_EQ(bf::Engine::current().FindObjectsOfType<KivSDK>().size(), 1u) << "the run keeps one root";
  }
}

TEST(KivSplashScreenManager, ATimedSplashFillsOverItsTimeThenHides) {
  SplashWorld world;
  world.Load("Kiv_SplashScreen");
  world.Run(0.05);  // before the start-up check: nothing is showing yet
  KivSplashScreenManager& splash = world.Splash();
  // The fill is linear over the five seconds, so 2.5 s gives 0.5. The tolerance of 0.02
  // corresponds to 0.1 s.
  splash.ShowSplashScreenTimed(5);
  ASSERT_TRUE(splash.SplashScreenObject);
  EXPECT_TRUE(splash.SplashScreenObject->activeSelf());
  world.Run(2.5);
  EXPECT_NEAR(world.Bar(), 0.5f, 0.02f);
  splash.ShowSplashScreenTimed(5);  // ignored while one runs
  // This reaches 5.1 s after the first call. Had the second call restarted the timer, the splash
  // would have stayed until about 7.5 s.
  world.Run(2.6);
  EXPECT_FALSE(splash.SplashScreenObject->activeSelf());
  EXPECT_FALSE(splash.showingSplashScreen);
}

// Runs the same styling with and without a logo. A logo entry must leave the logo object active
// with its aspect preserved; without one the object is switched off, so no blank image is left on
// the splash.
TEST(KivSplashScreenManager, TheSettingsStyleTheSplashAndAMissingLogoIsHidden) {
  for (bool withLogo : {false, true}) {
    SCOPED_TRACE(withLogo);
    SplashWorld world;
    nlohmann::json ui = {{"SplashScreenBGColor", {0.2, 0.3, 0.4, 1}}, {"SplashProgressBarFillSprite", "shape/square"},
                         {"SplashProgressBarTextColor", {1, 0, 0, 1}}, {"SplashFont", "DejaVuSans"}};
    if (withLogo) ui["SplashScreenGameLogo"] = "shape/circle";
    world.WriteUISettings(ui);
    bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
    world.Load("Kiv_SplashScreen");
    // Past the 0.1 s check, so the splash object has been created and styled by the time it is
    // read.
    world.Run(0.2);
    auto* data = world.Splash().SplashScreenObject->GetComponent<KivSplashScreenData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Background->color, (bf::Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(data->ProgressFillBar->color, (bf::Color{1, 1, 1, 1})) << "a picture is tinted white";
    EXPECT_EQ(data->ProgressFillBar->sprite.name, "shape/square");
    // The settings written above have no entry for this bar, so opaque black is what it gets
    // without one.
    EXPECT_EQ(data->ProgressBGBar->color, (bf::Color{0, 0, 0, 1}));
    EXPECT_EQ(data->ProgressBarText->color, (bf::Color{1, 0, 0, 1}));
    EXPECT_EQ(data->Logo->gameObject().activeSelf(), withLogo);
    EXPECT_EQ(data->Logo->preserveAspect, withLogo);
  }
}

}  // namespace
