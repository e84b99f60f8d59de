/*
 * Checks which analytics events reach the service as the saved consent changes, and what they
 * carry. ConsentWorld saves the consent flag, loads the splash scene and runs three seconds, so
 * the services have had their start before a test body begins. Tests then drive KivGAManager or
 * KivAdManager and read the result back from sdk::AnalyticsService, or from the JSON lines file
 * when the world is on disk. Preferences must be stored before the scene loads, and hub
 * subscriptions must follow the load.
 */
#include "services/kiv_ga_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/analytics_report.h"
#include "services/kiv_ad_manager.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_sdk.h"
#include "services/sdk/ad_network.h"
#include "services/sdk/analytics_sdk.h"
#include "services_fixture.h"

namespace {

using services_test::World;

// Flattens the progression events to "status name" strings in recorded order, so a test can
// compare the whole sequence at once and catch an extra or misplaced event. Level 1 started and
// then completed gives "start Level 1", "complete Level 1".
std::vector<std::string> Progressions() {
  std::vector<std::string> out;
  // The kind is tested before the fields are read, because a session or ad event need not have
  // "status" or "progression".
  for (const auto& e : sdk::AnalyticsService::Get().events())
    if (e.kind == "progression")
      out.push_back(e.fields["status"].get<std::string>() + " " + e.fields["progression"].get<std::string>());
  return out;
}

// Loads the splash scene of a later run and counts AnalyticsLoaded from the start.
struct ConsentWorld : World {
  int analyticsLoaded = 0;
  // The order matters: the preferences go in before Load so that the start-up check finds them,
  // and the subscription comes after Load because the hub belongs to the scene. It still precedes
  // Run, so the one announcement made during those three seconds is counted.
  explicit ConsentWorld(bool consent, const nlohmann::json& settings = nlohmann::json::object(), bool onDisk = false)
      : World(settings, onDisk) {
    // Marks the policy as already shown, so the check starts the services instead of opening the
    // consent dialog.
    bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
    bf::PlayerPrefs::SetInt("HAS_CONSENT", consent ? 1 : 0);
    Load("Kiv_SplashScreen");
    KivEventManager::Instance->AnalyticsLoaded.Subscribe([this] { ++analyticsLoaded; });
    Run(3);
  }
  // Stores the flag before raising the event. The event carries no value, so a listener that reads
  // the preference must already find the new one.
  void ChangeConsent(bool consent) {
    bf::PlayerPrefs::SetInt("HAS_CONSENT", consent ? 1 : 0);
    KivEventManager::Instance->ConsentStatusChanged.Raise();
  }
  void PlayLevels() {
    KivGAManager& ga = *KivGAManager::Instance;
    ga.SendLevelStartEvent("Level 1");
    ga.SendLevelCompleteEvent("Level 1");
    ga.SendLevelStartEvent("Level 2");
    ga.SendLevelFailEvent("Level 2");
  }
};

TEST(KivGAManager, WithoutConsentNothingStartsOrIsSentButTheSplashHearsOnce) {
  ConsentWorld world(false);
  world.PlayLevels();
  // Goes straight to the manager, while the next call reaches analytics by way of a shown ad;
  // neither route may record anything without consent.
  KivGAManager::Instance->SendAdClickEvent(sdk::AnalyticsAdType::Interstitial);
  KivAdManager::Instance->ShowInterstitialAd();
  // Eight seconds leave time for a late event, such as one from the interstitial, to show up
  // before the list is checked.
  world.Run(8);
  // The announcement comes even though analytics stays off, because the splash waits for it before
  // it leads on.
  EXPECT_EQ(world.analyticsLoaded, 1);
  EXPECT_FALSE(KivGAManager::Instance->UseAnalytics);
  EXPECT_FALSE(KivSDK::Instance->AnalyticsObject);
  EXPECT_EQ(sdk::AnalyticsService::Get().sessionsStarted(), 0);
  // An empty list rules out a session start as well, not just the level and ad events.
  EXPECT_TRUE(sdk::AnalyticsService::Get().events().empty());
}

TEST(KivGAManager, WithConsentLevelsAreReportedByTheirNumberFromOne) {
  ConsentWorld world(true);
  world.PlayLevels();
  EXPECT_EQ(world.analyticsLoaded, 1);
  EXPECT_TRUE(KivSDK::Instance->AnalyticsObject);
  EXPECT_EQ(Progressions(),
            (std::vector<std::string>{"start Level 1", "complete Level 1", "start Level 2", "fail Level 2"}));
}

// Follows one run through no consent, consent, withdrawal and consent again. The Level 3 failure
// sent while consent is withdrawn is dropped, not queued: after consent returns, the list holds
// just the failure sent then.
TEST(KivGAManager, ConsentGivenLaterStartsAtOnceAndWithdrawingStopsTheNextEvent) {
  ConsentWorld world(false);
  world.ChangeConsent(true);
  KivGAManager::Instance->SendLevelStartEvent("Level 3");
  EXPECT_EQ(Progressions(), std::vector<std::string>{"start Level 3"});
  EXPECT_EQ(world.analyticsLoaded, 1) << "a consent change does not announce analytics again";

  world.ChangeConsent(false);
  KivGAManager::Instance->SendLevelFailEvent("Level 3");
  EXPECT_EQ(Progressions(), std::vector<std::string>{"start Level 3"});
  EXPECT_FALSE(KivSDK::Instance->AnalyticsObject);

  world.ChangeConsent(true);
  world.ChangeConsent(true);  // a live object is left alone
  KivGAManager::Instance->SendLevelFailEvent("Level 3");
  EXPECT_EQ(Progressions(), (std::vector<std::string>{"start Level 3", "fail Level 3"}));
  // The first consent opens session one and the return of consent opens session two. The repeated
  // consent finds a live object and adds none, so the count is 2 and not 3.
  EXPECT_EQ(sdk::AnalyticsService::Get().sessionsStarted(), 2);
  const auto& events = sdk::AnalyticsService::Get().events();
  // The oldest event belongs to the first session and the newest to the second, so their session
  // ids must differ.
  EXPECT_NE(events.front().session, events.back().session);
}

// The world gets no settings of its own here, so the expected unit names are the ones World
// supplies. The app-open unit is reported under the OfferWall type.
TEST(KivGAManager, AdEventsCarryTheSettingsUnitOfTheirType) {
  ConsentWorld world(true);
  const std::vector<std::pair<sdk::AnalyticsAdType, std::string>> table = {
      {sdk::AnalyticsAdType::Banner, "banner-unit"},
      {sdk::AnalyticsAdType::Interstitial, "interstitial-unit"},
      {sdk::AnalyticsAdType::RewardedVideo, "rewarded-unit"},
      {sdk::AnalyticsAdType::OfferWall, "app-open-unit"},
  };
  for (const auto& [type, placement] : table) {
    KivGAManager::Instance->SendShowAdEvent(type);
    // Taken afresh after each send: the newest event is the last one, and a reference kept from an
    // earlier pass could dangle once the list grows.
    const auto& last = sdk::AnalyticsService::Get().events().back();
    EXPECT_EQ(last.kind, "ad");
    EXPECT_EQ(last.fields["action"], "show");
    EXPECT_EQ(last.fields["adType"], sdk::ToString(type));
    EXPECT_EQ(last.fields["sdk"], "kivads");
    EXPECT_EQ(last.fields["placement"], placement);
  }
  // This call takes no ad type, so the manager itself has to supply the rewarded unit.
  KivGAManager::Instance->SendAdRewardedGrantedEvent();
  const auto& last = sdk::AnalyticsService::Get().events().back();
  EXPECT_EQ(last.fields["action"], "rewardReceived");
  EXPECT_EQ(last.fields["placement"], "rewarded-unit");
}

TEST(KivGAManager, ImpressionRevenueIsRecordedWhenAdsAreOn) {
  ConsentWorld world(true);
  KivAdManager::Instance->ShowInterstitialAd();
  world.Run(1);
  int revenue = 0;
  // Counts by kind and ad type, so the show event of the same interstitial, or revenue from
  // another format, does not spoil the expected single entry.
  for (const auto& e : sdk::AnalyticsService::Get().events())
    if (e.kind == "adRevenue" && e.fields["adType"] == "interstitial") ++revenue;
  EXPECT_EQ(revenue, 1);
}

TEST(KivGAManager, EventsAreAppendedOneJsonLineEachInTheUserDataFolder) {
  ConsentWorld world(true, nlohmann::json::object(), true);
  world.PlayLevels();
  // Read while the world is still alive, so the lines must have reached the file without waiting
  // for shutdown.
  std::ifstream in(world.data.path() / "analytics.jsonl");
  ASSERT_TRUE(in.good());
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // One line per recorded event. A line that is not complete JSON would already have thrown in the
  // parse above.
  ASSERT_EQ(lines.size(), sdk::AnalyticsService::Get().events().size());
  EXPECT_EQ(lines.front()["kind"], "sessionStart");
  const auto& last = lines.back();
  EXPECT_EQ(last["kind"], "progression");
  EXPECT_EQ(last["fields"]["status"], "fail");
  EXPECT_EQ(last["fields"]["progression"], "Level 2");
  EXPECT_TRUE(last["time"].is_number());
  EXPECT_EQ(last["session"], lines.front()["session"]);
  // The secret key goes nowhere but to the network.
  std::ifstream again(world.data.path() / "analytics.jsonl");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. A second stream is used because the first has been read to its end.
  const std::string text((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(std::string(86, 'k')), std::string::npos);

  // Feeds the same file to the report reader, which ties the written format to what the reader
  // expects: PlayLevels must come back as one completion for Level 1 and one failure for Level 2.
  const auto report = bf::ReadAnalyticsReportFile(world.data.path() / "analytics.jsonl");
  EXPECT_TRUE(report.problems.empty());
  ASSERT_EQ(report.levels.size(), 2u);
  EXPECT_EQ(report.levels[0].level, "Level 1");
  EXPECT_EQ(report.levels[0].completes, 1);
  EXPECT_EQ(report.levels[1].fails, 1);
}

}  // namespace
