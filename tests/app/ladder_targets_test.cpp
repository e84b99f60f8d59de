// The ladder's difficulty targets that a single level can show, checked by `bannerfield balance`
// on a small sample of levels in seconds: each sampled level is won on at least 4 of 5 seeds with
// what the player has there and its cheapest win fits its budget; from "Level 7" (index 6) no army
// of a single troop type wins, and from "Level 11" (index 10) the best army keeps between a quarter
// and three quarters of its units. The samples are the first level of each of those and two
// chapters' last levels, a peak and a breather, where a budget with room to spare could let one
// troop type win or the best army come through almost whole. The whole catalogue's run is kept in
// docs/balance-report.jsonl.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

constexpr int kFirstMixedLevel = 6;    // "Level 7"
constexpr int kFirstCostlyLevel = 10;  // "Level 11"

struct LadderSample {
  const char* levels;  // as `balance --levels` takes them
  int first;
  int count;
};

std::ostream& operator<<(std::ostream& out, const LadderSample& s) { return out << "levels " << s.levels; }

class LadderTargets : public ::testing::TestWithParam<LadderSample> {};

TEST_P(LadderTargets, HoldOnTheSampledLevels) {
  const LadderSample& sample = GetParam();
  // The search settings of the kept report, so that a sampled level shows here what it shows there.
  const auto result = bftest::RunBannerfield(
      {"balance", "--levels", sample.levels, "--tries", "4", "--seeds", "5", "--jobs", "2", "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto lines = result.outLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(sample.count)) << result.out;
  for (int k = 0; k < sample.count; ++k) {
    const auto report = nlohmann::json::parse(lines[static_cast<size_t>(k)]);
    const int level = report["level"].get<int>();
    ASSERT_EQ(level, sample.first + k);
    SCOPED_TRACE("level index " + std::to_string(level) + ": " + lines[static_cast<size_t>(k)]);

    ASSERT_TRUE(report["winnable"].get<bool>());
    EXPECT_GE(report["winRate"].get<double>(), 0.8) << "won on at least 4 of 5 seeds";
    EXPECT_LE(report["cheapestSpend"].get<int>(), report["budget"].get<int>());
    EXPECT_GT(report["survivors"].get<int>(), 0) << "a win leaves someone standing";
    if (level >= kFirstMixedLevel) {
      EXPECT_FALSE(report["singleTroopWins"].get<bool>()) << "no army of one troop type wins";
    }
    if (level >= kFirstCostlyLevel) {
      const double kept = report["survivors"].get<double>() / report["placed"].get<double>();
      EXPECT_GE(kept, 0.25) << "the best army keeps at least a quarter of its units";
      EXPECT_LE(kept, 0.75) << "the best army loses at least a quarter of its units";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LadderTargets,
                         ::testing::Values(LadderSample{"6-7", 6, 2}, LadderSample{"10-11", 10, 2}, LadderSample{"16-17", 16, 2}),
                         [](const ::testing::TestParamInfo<LadderSample>& info) {
                           std::string name = std::string("Levels_") + info.param.levels;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
