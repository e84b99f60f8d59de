// The rewarded-ad contract under random sequences of network reports: every request is answered
// exactly once, and true only when a reward was the first report after it took the slot.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "services/kiv_ad_manager.h"
#include "services/sdk/ad_network.h"
#include "services_fixture.h"

namespace {

using sdk::AdNetwork;

// What the answers must be, worked out from the requests and the reports the manager sees.
struct Oracle {
  std::optional<int> pending;
  std::map<int, bool> expected;
  void Settle(bool value) {
    if (pending) expected[*pending] = value;
    pending.reset();
  }
};

TEST(KivAdManagerRewardedContract, EveryRequestIsAnsweredOnceAndTrueOnlyAfterAReward) {
  constexpr int kSequences = 60;
  constexpr int kSteps = 40;
  const std::string unit = "rewarded-unit";
  for (int sequence = 0; sequence < kSequences; ++sequence) {
    SCOPED_TRACE("sequence " + std::to_string(sequence));
    std::mt19937 rng(static_cast<unsigned>(sequence) * 7919u + 17u);
    auto pick = [&](unsigned n) { return static_cast<int>(rng() % n); };

    services_test::World world;
    AdNetwork& network = AdNetwork::Get();
    network.config.loadSeconds = 0.1 * pick(10);
    network.config.adSeconds = 0.2 + 0.2 * pick(8);
    network.config.displayFail = pick(4) == 0 ? 0.5 : 0.0;
    network.config.fill[static_cast<int>(sdk::AdFormat::Rewarded)] = pick(3) == 0 ? 0.5 : 1.0;
    network.config.rewarded = pick(2) ? sdk::RewardedOutcome::Watch : sdk::RewardedOutcome::Close;
    world.StartServices(true);
    KivAdManager& ads = *KivAdManager::Instance;

    Oracle oracle;
    // Subscribed after the manager, so the oracle sees each report just after it.
    network.Rewarded.OnAdReceivedRewardEvent.Subscribe([&](std::string, sdk::Reward, sdk::AdInfo) { oracle.Settle(true); });
    network.Rewarded.OnAdHiddenEvent.Subscribe([&](std::string, sdk::AdInfo) { oracle.Settle(false); });
    network.Rewarded.OnAdDisplayFailedEvent.Subscribe(
        [&](std::string, sdk::ErrorInfo, sdk::AdInfo) { oracle.Settle(false); });

    std::map<int, std::vector<bool>> answers;
    int requests = 0;
    sdk::AdInfo info;
    info.adUnitIdentifier = unit;
    info.format = sdk::AdFormat::Rewarded;
    for (int step = 0; step < kSteps; ++step) {
      switch (pick(6)) {
        case 0:
        case 1: {
          const int id = requests++;
          oracle.Settle(false);  // a waiting request is replaced
          if (ads.CanShowRewardedAd()) oracle.pending = id;
          else oracle.expected[id] = false;
          ads.ShowRewardedAd([&answers, id](bool earned) { answers[id].push_back(earned); });
          break;
        }
        case 2: network.Rewarded.OnAdReceivedRewardEvent.Raise(unit, sdk::Reward{}, info); break;
        case 3: network.Rewarded.OnAdHiddenEvent.Raise(unit, info); break;
        case 4: network.Rewarded.OnAdDisplayFailedEvent.Raise(unit, sdk::ErrorInfo{}, info); break;
        default: world.Step(1 + pick(90)); break;
      }
    }
    world.Run(5);  // the network finishes what it has on screen
    network.Rewarded.OnAdHiddenEvent.Raise(unit, info);

    for (int id = 0; id < requests; ++id) {
      ASSERT_EQ(answers[id].size(), 1u) << "request " << id;
      ASSERT_TRUE(oracle.expected.count(id)) << "request " << id;
      EXPECT_EQ(answers[id].front(), oracle.expected[id]) << "request " << id;
    }
    EXPECT_EQ(ads.OnRewarded, nullptr);
  }
}

}  // namespace
