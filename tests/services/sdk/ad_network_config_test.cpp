/*
 * Checks how the ad network's settings take changes written as JSON. The first two tests work on a
 * bare config, where Apply answers with an empty string on success and otherwise with an error
 * text that points at the bad key. The last two start a whole World and look at the config held by
 * AdNetwork, which takes its values from an ads.json in the user data folder. ToJson gives the
 * snapshots by which whole configs are compared.
 */
#include "services/sdk/ad_network_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../services_fixture.h"
#include "platform/core/log.h"
#include "services/sdk/ad_network.h"

namespace {

using nlohmann::json;
using sdk::AdNetworkConfig;

TEST(AdNetworkConfig, GoodChangesApplyAndOmittedKeysKeepTheirValue) {
  AdNetworkConfig config;
  config.adSeconds = 9;
  // A single number for fill goes to all four ad formats, so 0.25 becomes {0.25, 0.25, 0.25,
  // 0.25}. The change leaves out adSeconds, which must stay at the 9 set above.
  EXPECT_EQ(config.Apply(json::parse(R"({"fill":0.25,"rewarded":"close","loadSeconds":0})")), "");
  EXPECT_EQ(config.fill, (std::array<double, 4>{0.25, 0.25, 0.25, 0.25}));
  EXPECT_EQ(config.rewarded, sdk::RewardedOutcome::Close);
  EXPECT_EQ(config.loadSeconds, 0);
  EXPECT_EQ(config.adSeconds, 9);
  // An object for fill touches just the formats it names: rewarded (index 2) drops to 0 and
  // appOpen (index 3) rises to 1, while the first two keep 0.25 from the earlier call.
  EXPECT_EQ(config.Apply(json::parse(R"({"fill":{"rewarded":0,"appOpen":1},"displayFail":0.5,"initSeconds":2})")), "");
  EXPECT_EQ(config.fill, (std::array<double, 4>{0.25, 0.25, 0, 1}));
  EXPECT_EQ(config.displayFail, 0.5);
  EXPECT_EQ(config.initSeconds, 2);
  AdNetworkConfig again;
  EXPECT_EQ(again.Apply(json::parse(config.ToJson().dump())), "") << "what it prints, it reads";
  EXPECT_EQ(again.ToJson(), config.ToJson());
}

TEST(AdNetworkConfig, ABadChangeNamesTheKeyAndChangesNothing) {
  // Each row pairs a change with a piece of text its error must hold; a key inside fill is named
  // with a dot, as in "fill.video". The loadSeconds and fillRate row mixes a good key with an
  // unknown one, and the whole change must be refused.
  const std::vector<std::pair<const char*, const char*>> table = {
      {R"({"fill":1.5})", "fill"},
      {R"({"fill":{"video":1}})", "fill.video"},
      {R"({"fill":{"banner":"all"}})", "fill.banner"},
      {R"({"displayFail":-0.1})", "displayFail"},
      {R"({"adSeconds":-1})", "adSeconds"},
      {R"({"loadSeconds":"soon"})", "loadSeconds"},
      {R"({"rewarded":"skip"})", "rewarded"},
      {R"({"loadSeconds":0,"fillRate":1})", "fillRate"},
      {R"([1,2])", "object"},
  };
  for (const auto& [changes, named] : table) {
    AdNetworkConfig config;
    const json before = config.ToJson();
    const std::string error = config.Apply(json::parse(changes));
    EXPECT_NE(error.find(named), std::string::npos) << changes << " → " << error;
    EXPECT_EQ(config.ToJson(), before) << changes;
  }
}

TEST(AdNetworkConfig, TheSettingsFileInTheUserDataFolderIsReadAtStart) {
  services_test::World world(json::object(), true);
  // The file has to be in place before the config is looked at below, and needs the World's
  // on-disk data folder.
  world.data.Write("ads.json", R"({"fill":{"interstitial":0},"adSeconds":2})");
  const auto& config = sdk::AdNetwork::Get().config;
  EXPECT_EQ(config.Fill(sdk::AdFormat::Interstitial), 0);
  EXPECT_EQ(config.adSeconds, 2);
}

TEST(AdNetworkConfig, ABrokenSettingsFileIsNamedAndTheDefaultsStay) {
  // The first text is cut-off JSON, the second parses but holds a value of the wrong type. Each
  // gets a new World, whose constructor clears the recent log lines, so a match on ads.json
  // belongs to this text.
  for (const char* text : {R"({"fill": )", R"({"adSeconds": "long"})"}) {
    services_test::World world(json::object(), true);
    world.data.Write("ads.json", text);
    EXPECT_EQ(sdk::AdNetwork::Get().config.ToJson(), AdNetworkConfig{}.ToJson());
    bool named = false;
    for (const auto& line : bf::Debug::RecentLines()) named = named || line.find("ads.json") != std::string::npos;
    EXPECT_TRUE(named) << text;
  }
}

}  // namespace
