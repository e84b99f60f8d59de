// The ladder's difficulty targets that hold over the whole catalogue, checked by `bannerfield
// balance` on a small sample of levels in seconds: each sampled level is won on at least 4 of 5
// seeds with what the player has there, and its cheapest win fits its budget. The targets the
// ladder does not meet everywhere yet (no single-troop win from "Level 7", a best army that loses
// a quarter to three quarters of its units from "Level 11") are read from the whole catalogue's
// documented run (docs/BALANCE.md), not asserted on a sample that happens to pass.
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
      {"balance", "--levels", sample.levels, "--tries", "2", "--seeds", "5", "--jobs", "2", "--json"});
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
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LadderTargets,
                         ::testing::Values(Sample{"8-9", 8, 2}),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           std::string name = std::string("Levels_") + info.param.levels;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
