// A sandbox setup fought headless: the outcome of the battle, the units it began with and what
// its frames cost; the same setup and seed fight the same battle; a bad setup is refused with its
// file and JSON path; and the command line keeps levels and setups apart.
#include "app/simulate_setup.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/temp_folder.h"
#include "run_binary.h"

namespace {

// Each test gets its own temporary folder. Options always writes to the same army.json in it, so a
// second call within a test replaces the setup the first one wrote, and a run must come before the
// next call.
class SimulateSetupTest : public ::testing::Test {
 protected:
  simulate::SetupOptions Options(const std::string& text, float maxSeconds = 60) {
    folder.Write("army.json", text);
    simulate::SetupOptions o;
    o.file = folder.path() / "army.json";
    o.assets = BF_SOURCE_ASSETS_DIR;
    o.maxSeconds = maxSeconds;
    return o;
  }
  bftest::TempFolder folder{"bf_simulate_setup"};
};

// Nine blue units (6 + 3) against five orcs (3 + 2), fourteen in all; the tests below count on
// these numbers.
constexpr const char* kSkirmish = R"({"battlefield": "Desert", "seed": 3, "blocks": [
    {"kind": "Knight", "count": 6, "at": [3, 0]},
    {"kind": "Bowman", "count": 3, "at": [8, 0]},
    {"kind": "Orc Warrior", "count": 3, "at": [-6, 0]},
    {"kind": "Orc Archer", "count": 2, "at": [-10, 0]}]})";

TEST_F(SimulateSetupTest, FightsTheSetupToItsEndAndTellsWhatItCost) {
  simulate::SetupResult r;
  std::string error;
  ASSERT_TRUE(simulate::RunSetup(Options(kSkirmish), r, error)) << error;
  EXPECT_EQ(r.units, 14);
  EXPECT_EQ(r.battle.placed, 14);
  EXPECT_EQ(r.battle.refused, 0);
  EXPECT_NE(r.battle.winner, "none") << "fourteen units end their battle within a minute";
  EXPECT_TRUE(r.battle.playersLeft == 0 || r.battle.enemiesLeft == 0);
  // The five orcs of the setup are either still standing or counted as killed: with 2 left, 3 were
  // killed.
  EXPECT_EQ(r.battle.enemiesKilled, 5 - r.battle.enemiesLeft);
  EXPECT_GT(r.battle.frames, 1);
  EXPECT_LE(r.frameMs.mean, r.frameMs.max);
  EXPECT_LE(r.frameMs.p99, r.frameMs.max);

  const auto j = nlohmann::json::parse(r.ToJson());
  for (const char* key : {"winner", "seconds", "frames", "placed", "refused", "playersLeft", "enemiesLeft",
                          "enemiesKilled", "coinsEarned", "units", "spawnMs", "firstFrameMs"})
    EXPECT_TRUE(j.contains(key)) << key;
  ASSERT_TRUE(j["frameMs"].is_object());
  for (const char* key : {"mean", "p99", "max"}) EXPECT_TRUE(j["frameMs"][key].is_number()) << key;
}

// Only the battle's own figures are compared. The spawn and frame times are measured costs, which
// can differ between two runs of the same battle.
TEST_F(SimulateSetupTest, TheSameSetupAndSeedFightTheSameBattle) {
  simulate::SetupResult first, second;
  std::string error;
  ASSERT_TRUE(simulate::RunSetup(Options(kSkirmish), first, error)) << error;
  ASSERT_TRUE(simulate::RunSetup(Options(kSkirmish), second, error)) << error;
  EXPECT_EQ(first.battle.frames, second.battle.frames);
  EXPECT_EQ(first.battle.winner, second.battle.winner);
  EXPECT_EQ(first.battle.playersLeft, second.battle.playersLeft);
  EXPECT_EQ(first.battle.enemiesLeft, second.battle.enemiesLeft);
}

TEST_F(SimulateSetupTest, ABadSetupIsRefusedWithItsFileAndPath) {
  simulate::SetupResult r;
  std::string error;
  // Both blocks are wrong, and a single run has to name both: the error text holds a line for the
  // unknown kind and another for the count.
  auto options = Options(R"({"blocks": [{"kind": "Dragon", "count": 5, "at": [10, 0]},
                                        {"kind": "Swordsman", "count": 60000, "at": [10, 0]}]})");
  EXPECT_FALSE(simulate::RunSetup(options, r, error));
  const std::string file = options.file.string();
  EXPECT_NE(error.find(file + ": /blocks/0/kind: no unit kind named \"Dragon\""), std::string::npos) << error;
  EXPECT_NE(error.find(file + ": /blocks/1/count: "), std::string::npos) << error;

  // The block itself is valid, but it fields only one side, and a battle needs both.
  EXPECT_FALSE(simulate::RunSetup(Options(R"({"blocks": [{"kind": "Swordsman", "count": 5, "at": [10, 0]}]})"), r,
                                  error));
  EXPECT_NE(error.find("the orcs' side has no units"), std::string::npos) << error;

  // Options still writes army.json, but the run is pointed at a file that does not exist. The path
  // in the message is then the root, since there is no JSON to point into.
  auto missing = Options("{}");
  missing.file = folder.path() / "nowhere.json";
  EXPECT_FALSE(simulate::RunSetup(missing, r, error));
  EXPECT_NE(error.find("nowhere.json: /: cannot be read"), std::string::npos) << error;
}

// For the values 1 to 200 the rank is 0.99 × 200 = 198, so the result is the 198th smallest value
// itself, with no interpolation between neighbours. The mean is (1 + 200) / 2 = 100.5. A single
// frame is its own percentile, and an empty list gives 0 instead of reading past its end.
TEST(FrameCosts, TheNinetyNinthPercentileIsTheNearestRank) {
  std::vector<double> frames;
  for (int i = 1; i <= 200; ++i) frames.push_back(i);
  const simulate::FrameCosts costs = simulate::Summarise(frames);
  EXPECT_DOUBLE_EQ(costs.mean, 100.5);
  EXPECT_DOUBLE_EQ(costs.p99, 198);
  EXPECT_DOUBLE_EQ(costs.max, 200);
  EXPECT_DOUBLE_EQ(simulate::Summarise({7}).p99, 7);
  EXPECT_DOUBLE_EQ(simulate::Summarise({}).max, 0);
}

TEST(SimulateSetupCommand, PrintsOneJsonLineAndKeepsLevelsApart) {
  const bftest::TempFolder folder("bf_simulate_setup_cli");
  folder.Write("army.json", kSkirmish);
  const std::string file = (folder.path() / "army.json").string();
  // The limit of five seconds keeps the run short, so the battle may still be undecided and the
  // winner is not checked.
  auto run = bftest::RunBannerfield({"simulate", "--setup", file, "--max-seconds", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.outLines().size(), 1u) << run.out;
  const auto j = nlohmann::json::parse(run.outLines()[0]);
  EXPECT_EQ(j["units"], 14);
  EXPECT_TRUE(j["frameMs"].contains("p99"));

  // Exactly one of --level and --setup must be given: both together are refused here, and neither
  // just below.
  run = bftest::RunBannerfield({"simulate", "--setup", file, "--level", "0"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("leave out --level"), std::string::npos) << run.err;
  run = bftest::RunBannerfield({"simulate"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("--level or --setup"), std::string::npos) << run.err;
}

}  // namespace
