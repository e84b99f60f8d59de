// The ladder's difficulty targets, checked by `bannerfield balance` on a few catalogue levels (the
// whole catalogue is a documented run of its own, see docs/BALANCE.md): each sampled level is won
// on at least 4 of 5 seeds, from "Level 7" on no army of a single troop type wins, and from
// "Level 11" on the best army found loses between a quarter and three quarters of its units.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

struct Sample {
  const char* levels;  // as `balance --levels` takes them
  int first;
  int count;
};

std::ostream& operator<<(std::ostream& out, const Sample& s) { return out << "levels " << s.levels; }

class LadderTargets : public ::testing::TestWithParam<Sample> {};

TEST_P(LadderTargets, HoldOnTheSampledLevels) {
  const Sample& sample = GetParam();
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
    if (level >= 6) {
      EXPECT_FALSE(report["singleTroopWins"].get<bool>()) << "a single troop type is enough";
    }
    if (level >= 10) {
      const double kept = report["survivors"].get<double>() / report["placed"].get<double>();
      EXPECT_GE(kept, 0.25) << "the best army is nearly wiped out";
      EXPECT_LE(kept, 0.75) << "the best army walks over the level";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LadderTargets,
                         ::testing::Values(Sample{"25", 25, 1}, Sample{"32", 32, 1}),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           std::string name = std::string("Levels_") + info.param.levels;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
