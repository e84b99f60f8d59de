// bannerfield balance: the search over a few small levels, each reported army replayed with
// simulate to the same outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/temp_folder.h"
#include "app/balance.h"
#include "run_binary.h"

namespace {

// Two of the tests run the balance command through RunBannerfield and judge its exit code, output
// and error text; the third turns a report into JSON and back without running a command. The first
// test chains two commands: the level, seed and army of each JSON line become the arguments of a
// simulate run, whose result must agree with that line. Its ASSERT checks stand before the lines
// that index or parse what a run returned, so a failed run ends the test there.
TEST(BalanceCommand, ReportsEachLevelWithAnArmyThatReplaysWithSimulate) {
  const bftest::TempFolder folder("bf_balance");
  const std::string svg = (folder.path() / "curve.svg").string();
  const auto result = bftest::RunBannerfield(
      {"balance", "--levels", "0-1", "--tries", "3", "--seeds", "2", "--jobs", "2", "--json", "--svg", svg});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto lines = result.outLines();
  // The range 0-1 includes both ends, so two lines are due. The loop below uses the level as the
  // line index, which works because the range starts at 0.
  ASSERT_EQ(lines.size(), 2u) << result.out;
  for (int level = 0; level < 2; ++level) {
    const auto report = nlohmann::json::parse(lines[static_cast<size_t>(level)]);
    EXPECT_EQ(report["level"], level) << "in level order";
    for (const char* key : {"winnable", "army", "hero", "seed", "survivors", "winRate", "singleTroopWins",
                            "indispensable", "cheapestSpend"})
      EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_TRUE(report["winnable"].get<bool>()) << "the first levels are won by a handful of swordsmen";
    EXPECT_TRUE(report["singleTroopWins"].get<bool>());
    EXPECT_TRUE(report["hero"].is_null()) << "the 2 x 2 grid has no hero cell";
    EXPECT_LE(report["cheapestSpend"].get<int>(), report["budget"].get<int>());
    const double rate = report["winRate"].get<double>();
    EXPECT_TRUE(rate >= 0 && rate <= 1) << rate;
    // Troops are numbered from 0 and the limit is the level itself: at level 0 only troop 0 may be
    // listed, at level 1 troops 0 and 1.
    for (const auto& t : report["indispensable"]) EXPECT_LE(t.get<int>(), level) << "only unlocked troops";

    std::vector<std::string> replay = {"simulate", "--level", std::to_string(level), "--seed",
                                       std::to_string(report["seed"].get<int>())};
    // Each army entry is already in the form that --place takes and is passed on unchanged behind
    // its own option, so an army of three entries adds six arguments.
    for (const auto& place : report["army"]) {
      replay.push_back("--place");
      replay.push_back(place.get<std::string>());
    }
    const auto fought = bftest::RunBannerfield(replay);
    ASSERT_EQ(fought.exitCode, 0) << fought.err;
    const auto outcome = nlohmann::json::parse(fought.out);
    EXPECT_EQ(outcome["winner"], "player");
    // A refused placement would mean that a smaller army fought than the one reported.
    EXPECT_EQ(outcome["refused"], 0);
    EXPECT_EQ(outcome["playersLeft"], report["survivors"]);
  }
  EXPECT_NE(result.err.find("balance: level 1 done"), std::string::npos) << "progress on standard error";
  std::ifstream in(svg);
  const std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(picture.find("<svg"), std::string::npos);
  EXPECT_NE(picture.find("<polyline"), std::string::npos);
}

// The range 5-2 runs backwards, 0-999 ends too high, a-b holds no numbers and -1 has nothing
// before its dash.
TEST(BalanceCommand, ALevelRangeOutsideTheCatalogueGetsOneLine) {
  for (const char* bad : {"5-2", "0-999", "a-b", "-1"}) {
    const auto result = bftest::RunBannerfield({"balance", "--levels", bad});
    EXPECT_EQ(result.exitCode, 2) << bad;
    EXPECT_EQ(result.errLines().size(), 1u) << result.err;
    EXPECT_NE(result.err.find("--levels"), std::string::npos) << result.err;
  }
}

TEST(BalanceReport, JsonLinesReadBackToTheSameReport) {
  balance::LevelReport report;
  report.level = 7;
  report.budget = 400;
  report.winnable = true;
  report.best.troops = {{0, 1, 2}, {4, 0, 0}};
  report.best.heroCell = 1;
  report.best.spend = 70;
  report.cheapest = report.best;
  report.survivors = 2;
  report.placed = 3;
  report.winRate = 0.8;
  report.indispensable = {4};
  balance::LevelReport read;
  ASSERT_TRUE(balance::LevelReport::FromJson(report.ToJson(), read));
  // The two reports are compared as JSON text, so a field that ToJson left out would not be
  // noticed here.
  EXPECT_EQ(read.ToJson(), report.ToJson());
  EXPECT_FALSE(balance::LevelReport::FromJson("{\"level\": 1}", read));
}

}  // namespace
