/*
 * Checks the soak run in three layers: the rules on their own, the reading of a ledger from saved
 * settings, and whole runs, both in this process and through the command line. A Ledger is a
 * snapshot of the coins, the two level counters and the items owned. BrokenRules compares the
 * ledger before a step with the one after it and returns lines telling what went wrong; an empty
 * result means the step was allowed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include <string>
#include <vector>

#include "../support/test_name.h"
#include "../support/temp_folder.h"
#include "app/soak.h"
#include "app/soak_rules.h"
#include "platform/store/store.h"
#include "run_binary.h"

namespace {
using bf::app::soak::BrokenRules;
using bf::app::soak::Ledger;

struct RuleCase {
  const char* name;
  Ledger before, after;
  std::string broken;  // a piece of one of the lines expected; empty: every rule holds
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Built field by field: gcc 12 at -O2 misreads a set inside brace-built temporaries as uninitialised.
Ledger L(int32_t coins, int32_t currentLevel, int32_t level, std::vector<std::string> owned) {
  Ledger ledger;
  ledger.coins = coins;
  ledger.currentLevel = currentLevel;
  ledger.level = level;
  ledger.owned.insert(owned.begin(), owned.end());
  return ledger;
}
// The state before each step in the cases below, so every number there is to be read against 100
// coins, both counters at 3 and one item owned.
const Ledger kStart = L(100, 3, 3, {"Wizard1"});

class SoakRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SoakRules, NameTheRuleAStepBreaks) {
  const auto broken = BrokenRules(GetParam().before, GetParam().after);
  if (GetParam().broken.empty()) {
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(broken.empty()) << broken.front();
  } else {
    // One step may break several rules, so the lines are joined and the expected piece may stand
    // in any of them.
    std::string all;
    for (const auto& line : broken) all += line + "\n";
    EXPECT_NE(all.find(GetParam().broken), std::string::npos) << all;
  }
}

// The allowed steps come first, then one broken rule per case. "currentLevel" may stay or rise by
// one, so 3 to 4 passes and 3 to 5 does not, and "level" may not be ahead of it. Coins may fall
// only when something new is owned: 100 to 40 passes with Hero2 gained, while 100 to 70 with the
// same items does not. An owned item must stay owned.
const std::vector<RuleCase>& RuleCases() {
  static const std::vector<RuleCase> cases{RuleCase{"level won", kStart, L(160, 4, 4, {"Wizard1"}), ""},
                      RuleCase{"level lost", kStart, kStart, ""},
                      RuleCase{"level skipped", kStart, L(100, 4, 3, {"Wizard1"}), ""},
                      RuleCase{"item bought", kStart, L(40, 3, 3, {"Wizard1", "Hero2"}), ""},
                      RuleCase{"wallet negative", kStart, L(-5, 4, 4, {"Wizard1", "Hero2"}), "holds -5 coins"},
                      RuleCase{"level counter back", kStart, L(100, 2, 2, {"Wizard1"}), "\"currentLevel\" went from 3 to 2"},
                      RuleCase{"two levels at once", kStart, L(100, 5, 4, {"Wizard1"}), "\"currentLevel\" went from 3 to 5"},
                      RuleCase{"reached ahead of next", kStart, L(100, 3, 4, {"Wizard1"}), "is ahead of"},
                      RuleCase{"item lost", kStart, L(100, 3, 3, {}), "\"Wizard1\" was owned"},
                      RuleCase{"coins gone for nothing", kStart, L(70, 4, 4, {"Wizard1"}), "with nothing bought"}};
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, SoakRules, ::testing::ValuesIn(RuleCases()),
                         [](const auto& info) { return bftest::TestName(info.param.name); });

TEST(SoakLedger, CountsItemsAndChestHeroesAsOwnedButNotAdProgress) {
  // Only Wizard3 and Hero2Available count as owned. Wizard4 is stored as 0, and Wizard4ads, Hero
  // and level5 hold values above 0 without being items, so a test for a nonzero value alone would
  // take in too much.
  auto store = bf::SettingsStore::InMemory();
  for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
           {"Coins", 250}, {"currentLevel", 6}, {"level", 5}, {"Wizard3", 1}, {"Wizard4", 0},
           {"Wizard4ads", 2}, {"Hero2Available", 1}, {"Hero", 2}, {"level5", 1}})
    store->SetInt(key, value);
  const Ledger ledger = bf::app::soak::ReadLedger(*store);
  EXPECT_EQ(ledger.coins, 250);
  EXPECT_EQ(ledger.currentLevel, 6);
  EXPECT_EQ(ledger.level, 5);
  EXPECT_EQ(ledger.owned, (std::set<std::string>{"Hero2Available", "Wizard3"}));
}

// A few whole levels of the real game, the rules checked after each.
TEST(Soak, PlaysLevelsThroughTheScreensWithEveryRuleKept) {
  bf::app::soak::Options options;
  options.assets = BF_SOURCE_ASSETS_DIR;
  options.levels = 3;
  options.seed = 7;
  bf::app::soak::Result result;
  std::string error;
  ASSERT_TRUE(bf::app::soak::Run(options, result, error)) << error;
  EXPECT_EQ(result.broken, "");
  EXPECT_EQ(result.levels, 3);
  // A level may take more than one visit, so the visits can exceed the levels but never fall below
  // them.
  EXPECT_GE(result.visits, result.levels);
}

TEST(SoakCommand, PrintsOneLineAndKeepsTheSavedSettingsWhereAsked) {
  bftest::TempFolder data;
  const auto run = bftest::RunBannerfield(
      {"soak", "--levels", "1", "--seed", "3", "--quiet", "--data-dir", data.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.outLines().size(), 1u) << run.out;
  const auto line = nlohmann::json::parse(run.outLines()[0]);
  EXPECT_EQ(line["levels"], 1);
  EXPECT_EQ(line["ok"], true);
  // The settings file must still be there after the child has exited.
  EXPECT_TRUE(std::filesystem::exists(data.path() / bf::SettingsStore::kFileName));
}

TEST(SoakCommand, RefusesANonPositiveLevelCount) {
  const auto run = bftest::RunBannerfield({"soak", "--levels", "0"});
  // The same exit code that simulate gives for a refused time limit.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--levels"), std::string::npos) << run.err;
}

}  // namespace
