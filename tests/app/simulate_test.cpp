/*
 * Checks the headless simulation of a level, from the text of one placement to whole battles,
 * first by calling simulate::Run and at the end through the command line. Level builds the options
 * of a run on the shipped assets, and a test changes what it needs before passing them on. Run
 * then either fills a Result, whose counts and winner are checked, or returns false with an error
 * text that must name the argument or template at fault. Groups of similar cases are
 * parameterised, with the case's name as the test's name.
 */
#include "app/simulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/temp_folder.h"
#include "../support/test_name.h"
#include "army/battle_referee.h"
#include "run_binary.h"
#include "platform/store/store.h"

namespace {

// The default limit of two seconds is enough for tests that only look at which taps were accepted;
// tests that need a decided battle pass a longer one.
simulate::Options Level(int level, std::vector<simulate::Placement> placements, float maxSeconds = 2) {
  simulate::Options o;
  o.level = level;
  o.placements = std::move(placements);
  o.maxSeconds = maxSeconds;
  o.assets = BF_SOURCE_ASSETS_DIR;
  return o;
}

TEST(SimulateArguments, PlacementsReadAsTroopAtCell) {
  simulate::Placement p;
  std::string error;
  ASSERT_TRUE(simulate::ParsePlacement("3@1,2", p, error));
  EXPECT_EQ(p.troop, 3);
  EXPECT_EQ(p.i, 1);
  EXPECT_EQ(p.j, 2);
  // In turn: nothing at all, no cell, half a cell, a troop that is no number, a third coordinate,
  // a negative troop, an empty coordinate, and a troop too large for an int. The message has to
  // name the option in each case.
  for (const char* bad : {"", "3", "3@1", "a@1,2", "3@1,2,3", "-1@0,0", "3@,2", "99999999999@0,0"}) {
    EXPECT_FALSE(simulate::ParsePlacement(bad, p, error)) << bad;
    EXPECT_NE(error.find("--place"), std::string::npos) << bad;
  }
}

TEST(Simulate, TapsBeyondTheBudgetAreRefusedAndCounted) {
  // Level 0 grants 130 coins; the cannon costs 60: two are placed, and neither a third cannon nor a
  // swordsman (20) fits in the 10 coins left.
  simulate::Result r;
  std::string error;
  // Troop 3 is still locked on level 0, so unlockAll is set to leave the budget as the only ground
  // for refusal. 130 - 60 - 60 leaves 10 coins for the last two taps.
  auto options = Level(0, {{3, 0, 0}, {3, 0, 1}, {3, 1, 0}, {0, 1, 1}});
  options.unlockAll = true;
  ASSERT_TRUE(simulate::Run(options, r, error)) << error;
  EXPECT_EQ(r.placed, 2);
  EXPECT_EQ(r.refused, 2);
  EXPECT_GT(r.frames, 0);
  const auto j = nlohmann::json::parse(r.ToJson());
  for (const char* key : {"winner", "seconds", "frames", "placed", "refused", "playersLeft", "enemiesLeft",
                          "enemiesKilled", "coinsEarned"})
    EXPECT_TRUE(j.contains(key)) << key;
}

// Troop type i unlocks on level index i, as on the unit bar.
struct LockCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  int level;
  bool unlockAll;
  // Each case makes the same three taps, so placed and refused add up to 3.
  int placed;
  int refused;
};
// GoogleTest finds this overload through the argument's namespace; without it a failing case would
// be shown as raw bytes.
void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class SimulateLocksTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(SimulateLocksTest, LockedTroopsAreRefusedAsTheUnitBarRefusesThem) {
  // A swordsman, a bowman and a knight: types 0, 1 and 2.
  auto options = Level(GetParam().level, {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}});
  options.unlockAll = GetParam().unlockAll;
  simulate::Result r;
  std::string error;
  ASSERT_TRUE(simulate::Run(options, r, error)) << error;
  EXPECT_EQ(r.placed, GetParam().placed);
  EXPECT_EQ(r.refused, GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulateLocksTest,
                         ::testing::Values(LockCase{"FirstLevelOnlySwordsmen", 0, false, 1, 2},
                                           LockCase{"SecondLevelAddsTheBowman", 1, false, 2, 1},
                                           LockCase{"ThirdLevelAddsTheKnight", 2, false, 3, 0},
                                           LockCase{"UnlockAllPlacesEverything", 0, true, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run in which no tap was accepted fails instead of reporting an empty battle, and its error
// tells how many taps were refused.
TEST(Simulate, OnlyLockedTroopsMeansNothingIsPlaced) {
  simulate::Result r;
  std::string error;
  EXPECT_FALSE(simulate::Run(Level(0, {{3, 0, 0}}), r, error));
  EXPECT_NE(error.find("1 refused"), std::string::npos) << error;
}

TEST(Simulate, AnArmyOfHealersLosesWithinTheNoDamageWait) {
  // Healers hurt nobody; the battle used to run for ever.
  auto options = Level(7, {{4, 0, 0}, {4, 0, 1}, {4, 1, 0}, {4, 1, 1}}, 300);
  simulate::Result r;
  std::string error;
  ASSERT_TRUE(simulate::Run(options, r, error)) << error;
  EXPECT_EQ(r.placed, 4);
  EXPECT_EQ(r.winner, "enemy");
  // The limit of 300 seconds is passed so that the referee's wait decides the battle. The extra
  // second allows for the time before that wait begins and the frame in which it ends.
  EXPECT_LE(r.seconds, BattleReferee::kNoDamageSeconds + 1);
}

// One set of options that Run must refuse, with a piece of the message expected for it.
struct BadRun {
  const char* name;
  simulate::Options options;
  const char* mentions;
};
void PrintTo(const BadRun& c, std::ostream* out) { *out << c.name; }

class SimulateRefusesTest : public ::testing::TestWithParam<BadRun> {};

// The time limits include NaN and infinity on purpose. NaN makes every ordering comparison false,
// so a check written as "refuse when it is 0 or less" would let it through.
TEST_P(SimulateRefusesTest, BadArgumentsGetOneLineNamingThem) {
  simulate::Result r;
  std::string error;
  EXPECT_FALSE(simulate::Run(GetParam().options, r, error));
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulateRefusesTest,
                         ::testing::Values(BadRun{"LevelPastTheEnd", Level(999, {{0, 0, 0}}), "--level 999"},
                                           BadRun{"CellOutsideTheGrid", Level(0, {{0, 5, 0}}),
                                                  "--place 0@5,0"},
                                           BadRun{"UnknownTroop", Level(0, {{42, 0, 0}}), "--place 42@0,0"},
                                           BadRun{"NothingPlaced", Level(0, {}), "no unit was placed"},
                                           BadRun{"NoHeroCellsOnSmallGrids",
                                                  [] {
                                                    // Level takes no hero cell, so a lambda called on
                                                    // the spot sets it on the finished options.
                                                    auto o = Level(0, {{0, 0, 0}});
                                                    o.heroCell = 0;
                                                    return o;
                                                  }(),
                                                  "--hero 0"},
                                           BadRun{"NoTimeLimit", Level(0, {{0, 0, 0}}, 0), "--max-seconds must be greater than 0"},
                                           BadRun{"NegativeTimeLimit", Level(0, {{0, 0, 0}}, -1), "--max-seconds must be greater than 0"},
                                           BadRun{"NanTimeLimit", Level(0, {{0, 0, 0}}, std::nanf("")), "--max-seconds must be greater than 0"},
                                           BadRun{"InfiniteTimeLimit", Level(0, {{0, 0, 0}}, HUGE_VALF), "at most 86400"},
                                           BadRun{"TimeLimitPastADay", Level(0, {{0, 0, 0}}, 1e9f), "at most 86400"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Simulate, WritesNoSavedSettingWithoutADataFolder) {
  const bftest::TempFolder folder("bf_sim");
  const std::filesystem::path& home = folder.path();
  simulate::Result r;
  std::string error;
  auto options = Level(0, {{0, 0, 0}});
  ASSERT_TRUE(simulate::Run(options, r, error)) << error;
  EXPECT_TRUE(std::filesystem::is_empty(home));
  // The counterpart of the run above: once the options name the folder, the settings file has to
  // appear in it.
  options.dataDir = home;
  ASSERT_TRUE(simulate::Run(options, r, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(home / bf::SettingsStore::kFileName));
}

TEST(Simulate, WholeLevelIsFoughtToTheEndAndTheSameSeedGivesTheSameBattle) {
  // Two knights, two bowmen and a healer, with the hero as the sixth unit placed.
  auto options = Level(7, {{2, 0, 0}, {2, 0, 1}, {1, 1, 0}, {1, 1, 1}, {4, 2, 2}}, 300);
  options.heroCell = 1;
  options.seed = 7;
  simulate::Result first, second;
  std::string error;
  ASSERT_TRUE(simulate::Run(options, first, error)) << error;
  ASSERT_TRUE(simulate::Run(options, second, error)) << error;
  // Comparing the JSON text compares every reported figure at once.
  EXPECT_EQ(first.ToJson(), second.ToJson());
  EXPECT_NE(first.winner, "none");
  EXPECT_EQ(first.placed, 6);
  if (first.winner == "player") {
    EXPECT_EQ(first.enemiesLeft, 0);
    // Each kill pays 10 coins, so 7 kills would earn 70, but only when the battle is won.
    EXPECT_EQ(first.coinsEarned, 10 * first.enemiesKilled);
  } else {
    // A defeat either took the last unit or was called while units that could no longer hurt
    // anyone (a lone Healer) still stood.
    EXPECT_EQ(first.coinsEarned, 0);
  }
}

// A troop whose template cannot be made is no tap the rules refused: the run fails naming the
// template and why, instead of reporting a battle fought without it.
struct UnmakeableTroop {
  std::string name;
  // With a "type" it is added as a further component; without one its fields are merged into the
  // first component.
  nlohmann::json component;  // put on the root of the swordsman's template
  std::string reason;
};
void PrintTo(const UnmakeableTroop& c, std::ostream* out) { *out << c.name; }

class SimulateUnmakeableTroop : public ::testing::TestWithParam<UnmakeableTroop> {};

TEST_P(SimulateUnmakeableTroop, FailsNamingTheTemplateAndTheReason) {
  const bftest::TempFolder assets("bf_sim_assets");
  // The template is broken in a copy, so the shipped assets stay as they are for the other tests.
  std::filesystem::copy(BF_SOURCE_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
  const std::string file = "prefabs/Units/Swordsman.json";
  std::ifstream in(assets.path() / file);
  nlohmann::json prefab = nlohmann::json::parse(in);
  // The case without a "type" changes the lives of component 0, which only makes sense while that
  // is the Player. The added component is expected at index 5, so the template must also have
  // exactly five components.
  ASSERT_EQ(prefab["components"][0]["type"], "Player");
  const auto& replacement = GetParam().component;
  if (replacement.contains("type")) prefab["components"].push_back(replacement);
  else prefab["components"][0].update(replacement);
  assets.Write(file, prefab.dump(1));

  auto options = Level(0, {{0, 0, 0}});
  options.assets = assets.path();
  simulate::Result r;
  std::string error;
  EXPECT_FALSE(simulate::Run(options, r, error));
  EXPECT_NE(error.find("--place 0@0,0: the unit template \"Units/Swordsman\" cannot be made: "), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulateUnmakeableTroop,
    ::testing::Values(UnmakeableTroop{"unknown component", {{"type", "NoSuchPart"}},
                                      "prefabs/Units/Swordsman.json: /components/5/type: unknown component type \"NoSuchPart\""},
                      UnmakeableTroop{"no lives", {{"lives", -5}},
                                      "prefabs/Units/Swordsman.json: /components/0/lives: must be at least 1"}),
    [](const auto& info) { return bftest::TestName(info.param.name); });

// The time limit's text is checked before it becomes a number, so each bad one gets the same line.
TEST(SimulateCommand, RefusesATimeLimitThatIsNoneWithOneLine) {
  // "nan" and "inf" are texts that number parsers commonly accept, and 1e39 is beyond the largest
  // float, about 3.4e38. Only "soon" is no number at all, so it gets a different message.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"nan", "must be greater than 0 and at most 86400"},  {"0", "must be greater than 0 and at most 86400"},
      {"-1", "must be greater than 0 and at most 86400"},   {"1e9", "must be greater than 0 and at most 86400"},
      {"inf", "must be greater than 0 and at most 86400"},  {"1e39", "must be greater than 0 and at most 86400"},
      {"soon", "expected a number of seconds, got \"soon\""},
  };
  for (const auto& c : cases) {
    const auto result =
        bftest::RunBannerfield({"simulate", "--level", "0", "--place", "0@0,0", "--max-seconds", c.text});
    // A refused argument gives exit code 2, nothing on standard output and one line on standard
    // error.
    EXPECT_EQ(result.exitCode, 2) << c.text;
    EXPECT_EQ(result.out, "") << c.text;
    ASSERT_EQ(result.errLines().size(), 1u) << c.text << ": " << result.err;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(result.err.rfind(std::string("bannerfield: --max-seconds: ") + c.says, 0), 0u) << c.text << ": " << result.err;
  }
}

}  // namespace

