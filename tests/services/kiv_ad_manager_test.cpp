/*
 * Drives the ad manager against a simulated ad network and checks what callers, analytics and the
 * screen get to see. A test builds a World, sets the network's fill rates and timings, starts the
 * services and steps the engine, since the network reports its results in later frames. Rewarded
 * requests are judged by the answers their callbacks collect, the other formats by load counts,
 * splash requests and banner state. Settings that affect the first loads have to be changed before
 * the services start.
 */
#include "services/kiv_ad_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/driver_queries.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_ga_manager.h"
#include "services/sdk/ad_network.h"
#include "services/sdk/analytics_sdk.h"
#include "services_fixture.h"

namespace {

using sdk::AdFormat;
using sdk::AdNetwork;
using services_test::World;

// The ad reports analytics recorded since `from`, as "action adType".
std::vector<std::string> AdReports(size_t from = 0) {
  std::vector<std::string> out;
  const auto& events = sdk::AnalyticsService::Get().events();
  // The starting index counts events of every kind, not just ads, so tests take it from
  // events().size() just before the action they want to look at.
  for (size_t i = from; i < events.size(); ++i)
    if (events[i].kind == "ad")
      out.push_back(events[i].fields["action"].get<std::string>() + " " + events[i].fields["adType"].get<std::string>());
  return out;
}

// Keeps every answer in order, so a test can tell no answer, one answer and a repeated one apart.
struct Answers {
  std::vector<bool> values;
  // The callback holds a pointer to this object, which therefore has to stay alive and unmoved for
  // as long as the manager may still answer.
  KivAdManager::RewardReceiveCallback Callback() {
    return [this](bool earned) { values.push_back(earned); };
  }
};

TEST(KivAdManagerStart, TheNetworkReportsInitialisedInALaterFrame) {
  World world;
  // Even with no start-up time the report has to wait for a later frame, which the zero count
  // directly after the call shows.
  AdNetwork::Get().config.initSeconds = 0;
  world.Load("Other");  // no answer to the privacy question yet: nothing starts by itself
  world.Run(0.5);
  int loaded = 0;
  KivEventManager::Instance->AdSdkLoaded.Subscribe([&] { ++loaded; });
  KivEventManager::Instance->InitializeServices.Raise();
  EXPECT_EQ(loaded, 0) << "reported inside the call";
  EXPECT_FALSE(KivAdManager::Instance->sdkLoaded);
  world.Step();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(KivAdManager::Instance->sdkLoaded);
  EXPECT_TRUE(world.Logged("Ad SDK Loaded"));
  // Runs on to show that the loaded event is raised once and not again in later frames.
  world.Run(2);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(AdNetwork::Get().HasSdkKey());
  // Searches the recent log for the key's text: start-up needs a key to be set, but no line may
  // contain it.
  for (const auto& line : bf::Debug::RecentLines())
    EXPECT_EQ(line.find(std::string(86, 'k')), std::string::npos) << "the key was logged";
}

TEST(AdNetworkDelivery, NothingIsDeliveredInTheFrameThatCausedIt) {
  World world;
  AdNetwork& network = AdNetwork::Get();
  network.config.initSeconds = 0;
  bool initialised = false;
  // The value -1 means not yet happened. Both later hold frame numbers, so the delivery can be
  // compared with the call that caused it.
  long deliveredIn = -1, calledIn = -1;
  network.OnSdkInitializedEvent.Subscribe([&] {
    initialised = true;
    deliveredIn = world.engine->frameCount();
  });
  // A component that calls the network from inside a frame.
  struct Caller : bf::Component {
    std::function<void()> act;
    void Update() override {
      // The exchange empties act before the call runs, so the component calls the network in one
      // frame only.
      if (act) std::exchange(act, nullptr)();
    }
  };
  auto* caller = bf::CreateGameObject("Caller")->AddComponent<Caller>();
  caller->act = [&] {
    calledIn = world.engine->frameCount();
    network.InitializeSdk();
  };
  // The first step makes the call from inside Update and must deliver nothing; the second brings
  // the report.
  world.Step();
  EXPECT_FALSE(initialised);
  world.Step();
  EXPECT_TRUE(initialised);
  EXPECT_GT(deliveredIn, calledIn);
}

// The caller waits for its callback whether or not ads are on, so a request must still be
// answered, with false and inside the call. No analytics event is recorded, since no ad was
// attempted.
TEST(KivAdManagerStart, WithAdsSwitchedOffNothingStartsAndRewardedRequestsAnswerFalseAtOnce) {
  World world(nlohmann::json{{"enableAds", false}});
  int loaded = 0;
  world.StartServices(true, 0.0);
  KivEventManager::Instance->AdSdkLoaded.Subscribe([&] { ++loaded; });
  world.Run(5);
  Answers answers;
  KivAdManager::Instance->ShowRewardedAd(answers.Callback());
  EXPECT_EQ(answers.values, std::vector<bool>{false});
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(AdNetwork::Get().IsInitialized());
  EXPECT_TRUE(AdReports().empty());
}

TEST(KivAdManagerRewarded, NoAdReadyReportsAndAnswersFalseBeforeReturning) {
  World world;
  // The third fill value is the rewarded format's. It is set before the services start, so the
  // first rewarded load already fails and no ad is ready when the request comes.
  AdNetwork::Get().config.fill = {1, 1, 0, 1};
  world.StartServices(true);
  const size_t from = sdk::AnalyticsService::Get().events().size();
  Answers answers;
  KivAdManager::Instance->ShowRewardedAd(answers.Callback());
  EXPECT_EQ(answers.values, std::vector<bool>{false});
  // The click is reported although nothing could be shown, followed by the failure to show.
  EXPECT_EQ(AdReports(from), (std::vector<std::string>{"clicked rewardedVideo", "failedShow rewardedVideo"}));
}

TEST(KivAdManagerRewarded, WatchedToTheEndAnswersTrueOnceAndTheHiddenReportReloads) {
  World world;
  world.StartServices(true);
  AdNetwork& network = AdNetwork::Get();
  ASSERT_TRUE(network.IsRewardedAdReady("rewarded-unit"));
  const size_t from = sdk::AnalyticsService::Get().events().size();
  const int loadsBefore = network.LoadRequests(AdFormat::Rewarded);
  Answers answers;
  KivAdManager::Instance->ShowRewardedAd(answers.Callback());
  EXPECT_TRUE(answers.values.empty()) << "the answer comes with the network's report";
  // The extra half second leaves room for the reports, which come in frames after the ad has
  // ended.
  world.Run(network.config.adSeconds + 0.5);
  EXPECT_EQ(answers.values, std::vector<bool>{true});
  // Exactly one more load: the ad was used up, and its hidden report asks for the next one.
  EXPECT_EQ(network.LoadRequests(AdFormat::Rewarded), loadsBefore + 1);
  EXPECT_EQ(AdReports(from), (std::vector<std::string>{"clicked rewardedVideo", "show rewardedVideo",
                                                       "rewardReceived rewardedVideo"}));
}

// Two ways for an ad to end without a reward: closed by the viewer, or never displayed. Each must
// give the caller a single false, so that no caller is left waiting.
TEST(KivAdManagerRewarded, ClosedEarlyOrFailedToDisplayAnswersFalseOnce) {
  for (const char* how : {"close", "displayFail"}) {
    SCOPED_TRACE(how);
    World world;
    world.StartServices(true);
    AdNetwork& network = AdNetwork::Get();
    if (std::string(how) == "close") network.config.rewarded = sdk::RewardedOutcome::Close;
    else network.config.displayFail = 1;
    Answers answers;
    KivAdManager::Instance->ShowRewardedAd(answers.Callback());
    world.Run(network.config.adSeconds + 1);
    EXPECT_EQ(answers.values, std::vector<bool>{false});
  }
}

// The manager holds one callback at a time. A newer request answers the older one with false at
// once, so the first caller is not left without a result.
TEST(KivAdManagerRewarded, ASecondRequestReplacesTheFirstWhichHearsFalse) {
  World world;
  world.StartServices(true);
  Answers first, second;
  KivAdManager::Instance->ShowRewardedAd(first.Callback());
  KivAdManager::Instance->ShowRewardedAd(second.Callback());
  EXPECT_EQ(first.values, std::vector<bool>{false});
  world.Run(AdNetwork::Get().config.adSeconds + 1);
  // The first ad has now run to its end, and its reward must not reach a caller that has already
  // been answered.
  EXPECT_EQ(first.values, std::vector<bool>{false});
  // The second found the first ad on screen: the network refuses it.
  EXPECT_EQ(second.values.size(), 1u);
}

TEST(KivAdManagerRewarded, TheCloseButtonBeforeTheEndWithholdsTheReward) {
  World world;
  world.StartServices(true);
  AdNetwork& network = AdNetwork::Get();
  Answers answers;
  KivAdManager::Instance->ShowRewardedAd(answers.Callback());
  // One second in, the ad is still up with time left, so the close below comes before the reward
  // is earned.
  world.Run(1);
  ASSERT_TRUE(network.CurrentAd().has_value());
  EXPECT_GT(network.SecondsLeft(), 0);
  // The close button of the house ad, pressed as a finger would.
  EXPECT_EQ(bf::ui::PressButton(sdk::HouseAdView::kCloseAction, 0), "");
  // The press is reported in a later frame; two steps let the report arrive and the house ad's
  // buttons go away.
  world.Step(2);
  EXPECT_EQ(answers.values, std::vector<bool>{false});
  EXPECT_FALSE(network.CurrentAd().has_value());
  EXPECT_TRUE(bf::ui::VisibleButtons().empty()) << "the house ad is gone";
}

// Load requests of one type after start-up, as seconds from the first.
std::vector<double> RetryGaps(World& world, AdFormat format, int count) {
  AdNetwork& network = AdNetwork::Get();
  std::vector<double> gaps;
  int seen = network.LoadRequests(format);
  double last = network.LastLoadRequestTime(format);
  // A limit of 600 unscaled seconds: if the loads stop coming, the loop ends with a short list and
  // does not run forever.
  const double give_up = world.engine->unscaledTime() + 600;
  while (static_cast<int>(gaps.size()) < count && world.engine->unscaledTime() < give_up) {
    world.Step();
    // A new request is recognised by the count, and its gap is taken from the network's own
    // request time, so the step length does not blur the result.
    if (network.LoadRequests(format) != seen) {
      seen = network.LoadRequests(format);
      gaps.push_back(network.LastLoadRequestTime(format) - last);
      last = network.LastLoadRequestTime(format);
    }
  }
  return gaps;
}

TEST(KivAdManagerRetry, FailuresBeforeTheFirstLoadWait64SecondsAndAfterASuccessTheDelayDoubles) {
  World world;
  AdNetwork& network = AdNetwork::Get();
  network.config.loadSeconds = 1;
  network.config.fill = {1, 0, 1, 1};
  world.StartServices(true);
  // Each gap is the retry delay plus the second the failed load took.
  auto gaps = RetryGaps(world, AdFormat::Interstitial, 2);
  ASSERT_EQ(gaps.size(), 2u);
  // One second for the failed load and 64 for the wait give gaps of 65 seconds.
  for (double gap : gaps) EXPECT_NEAR(gap, 1 + 64, 0.05);

  network.config.fill = {1, 1, 1, 1};
  RetryGaps(world, AdFormat::Interstitial, 1);  // the pending retry, which now fills
  world.Run(1.5);
  // The successful load brings the counter back to 0; from here the delays start small and double.
  ASSERT_EQ(KivAdManager::Instance->interRetryAttempts, 0);
  network.config.fill = {1, 0, 1, 1};
  KivAdManager::Instance->ShowInterstitialAd();  // shown; hidden reloads, and the loads now fail
  gaps = RetryGaps(world, AdFormat::Interstitial, 5);
  ASSERT_EQ(gaps.size(), 5u);
  // The first is the reload after the ad was hidden; then 2, 4, 8 and 16 s.
  for (int i = 1; i < 5; ++i) EXPECT_NEAR(gaps[i], 1 + KivAdManager::RetryDelay(i), 0.05) << i;
}

// The delay is two to the power of the counter, held at 64: counter 3 gives 8, 6 gives 64, and 7
// stays at 64 where doubling would give 128. The entry for 1000 shows that a huge counter keeps to
// the limit too.
TEST(KivAdManagerRetry, DelayGrowsToSixtyFourSeconds) {
  const std::vector<std::pair<int, double>> table = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64},
                                                     {7, 64}, {10, 64}, {1000, 64}};
  for (const auto& [counter, delay] : table) EXPECT_EQ(KivAdManager::RetryDelay(counter), delay) << counter;
}

// Replaces the manager's wall clock with a number the test sets, so a cooldown of minutes passes
// without running frames. Construction sets the last ad time to that clock, so each test begins
// with a fresh cooldown.
struct AppOpenWorld : World {
  double clock = 1'000'000;
  // One entry for each splash request, holding its length in seconds; its size serves as the
  // number of app-open attempts.
  std::vector<float> splashes;
  AppOpenWorld() {
    StartServices(true);
    KivAdManager::Instance->wallClock = [this] { return clock; };
    KivAdManager::Instance->lastAdTime = clock;
    KivEventManager::Instance->ShowSplashScreenForInterval.Subscribe([this](float s) { splashes.push_back(s); });
  }
  void ReturnToApp(double secondsAway) {
    // The clock moves before the pause and resume notices, so the whole absence has passed when
    // the manager compares times.
    clock += secondsAway;
    engine->NotifyApplicationPause(true);
    engine->NotifyApplicationPause(false);
  }
};

TEST(KivAdManagerAppOpen, TheCooldownMustBeExceeded) {
  // The absence must be longer than 150 seconds: exactly 150 does nothing, 150.001 tries an ad.
  const std::vector<std::pair<double, bool>> table = {{149.0, false}, {150.0, false}, {150.001, true}, {600.0, true}};
  for (const auto& [away, attempt] : table) {
    SCOPED_TRACE(away);
    AppOpenWorld world;
    const size_t from = sdk::AnalyticsService::Get().events().size();
    world.ReturnToApp(away);
    EXPECT_EQ(world.splashes.size(), attempt ? 1u : 0u);
    EXPECT_EQ(AdReports(from).empty(), !attempt);
  }
}

TEST(KivAdManagerAppOpen, AShownAppOpenAdDoesNotRestartTheCooldown) {
  AppOpenWorld world;
  const size_t from = sdk::AnalyticsService::Get().events().size();
  world.ReturnToApp(200);
  ASSERT_EQ(world.splashes, std::vector<float>{5.0f});
  // The splash comes first and the ad follows about a second later, so this is just long enough to
  // find it on screen.
  world.Run(1.1);
  EXPECT_TRUE(AdNetwork::Get().CurrentAd().has_value());
  world.Run(AdNetwork::Get().config.adSeconds + 2.5);  // hidden, and reloaded
  EXPECT_EQ(AdReports(from), (std::vector<std::string>{"clicked offerWall", "show offerWall"}));
  // The clock now stands 201 seconds after the last ad time, so a second splash is due. Had the
  // app-open ad restarted the cooldown, only 1 second would count and none would come.
  world.ReturnToApp(1);
  EXPECT_EQ(world.splashes.size(), 2u);
  // The placement of an app-open report is the app-open unit.
  EXPECT_EQ(sdk::AnalyticsService::Get().events().back().fields["placement"], "app-open-unit");
}

TEST(KivAdManagerAppOpen, AnInterstitialRestartsTheCooldown) {
  AppOpenWorld world;
  // Moves well past the cooldown first. The interstitial then sets the last ad time, leaving 100
  // seconds at the return, below 150; without the restart it would be 1100 and a splash would
  // show.
  world.clock += 1000;
  KivAdManager::Instance->ShowInterstitialAd();
  world.ReturnToApp(100);
  EXPECT_TRUE(world.splashes.empty());
}

TEST(KivAdManagerBanner, ShownWhenLoadedWithShowAtStart) {
  World world(nlohmann::json{{"showBannerAdAtStart", true}, {"BannerPosition", "BottomCenter"}});
  world.StartServices(true);
  const auto* banner = AdNetwork::Get().FindBanner("banner-unit");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->visible);
  EXPECT_EQ(banner->position, sdk::BannerPosition::BottomCenter);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(banner->background, (bf::Color{1, 1, 1, 0}));
  EXPECT_TRUE(world.Logged("Ad SDK Banner Loaded"));
  EXPECT_NE(bf::Engine::current().FindObjectOfType<sdk::BannerView>(), nullptr) << "the strip is on screen";
  KivAdManager::Instance->HideBannerAd();
  EXPECT_FALSE(banner->visible);
  // Hiding clears the visible flag at once, while the strip on screen is checked two frames later.
  world.Step(2);
  EXPECT_EQ(bf::Engine::current().FindObjectOfType<sdk::BannerView>(), nullptr);
}

TEST(KivAdManagerBanner, AnEmptyUnitIdCreatesNoBannerAndShowDoesNothing) {
  World world(nlohmann::json{{"BannerID", ""}, {"showBannerAdAtStart", true}});
  world.StartServices(true);
  const size_t from = sdk::AnalyticsService::Get().events().size();
  KivAdManager::Instance->ShowBannerAd();
  KivAdManager::Instance->ShowBannerAdWhenAvailable();
  world.Run(1);
  EXPECT_EQ(AdNetwork::Get().FindBanner(""), nullptr);
  EXPECT_FALSE(KivAdManager::Instance->enableBannerAds);
  EXPECT_TRUE(AdReports(from).empty());
}

TEST(KivAdManagerBanner, ShowWhenAvailableWaitsForTheLoad) {
  World world;
  // The first fill value is the banner's, so the banner exists but its load fails while the
  // request to show it is waiting.
  AdNetwork::Get().config.fill = {0, 1, 1, 1};
  world.StartServices(true);
  KivAdManager::Instance->ShowBannerAdWhenAvailable();
  world.Run(2);
  EXPECT_FALSE(AdNetwork::Get().FindBanner("banner-unit")->visible);
  EXPECT_TRUE(world.Logged("Ad SDK Banner Failed"));
  AdNetwork::Get().config.fill = {1, 1, 1, 1};
  world.Run(12);  // the network tries the banner again by itself
  // No second show call was made: the request outlived the failed load and took effect when a
  // later load was filled.
  EXPECT_TRUE(AdNetwork::Get().FindBanner("banner-unit")->visible);
}

}  // namespace
