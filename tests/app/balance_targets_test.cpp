// The ladder's targets judged over made-up balance reports: the difficulty curve's shape (a climb
// per chapter, a breather ending each, chapters and stages that rise) and the targets each level
// shows, without fighting a battle; and `balance --report --targets` over a kept run.
#include "app/balance_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/temp_folder.h"
#include "run_binary.h"

namespace {

// Six chapters of six levels: each climbs by 0.03 a level from a start 0.06 above the chapter
// before, and ends on a breather 0.04 below where its climb started.
std::vector<double> Sawtooth() {
  std::vector<double> shares;
  for (int c = 0; c < 6; ++c) {
    // Chapter 0 runs 0.55, 0.58, 0.61, 0.64, 0.67 and then 0.51; chapter 5 starts at 0.85 and
    // peaks at 0.97, so every share stays below 1. Level k of chapter c has index 6 * c + k, which
    // the cases below use to pick the levels they change.
    const double start = 0.55 + 0.06 * c;
    for (int k = 0; k < 5; ++k) shares.push_back(start + 0.03 * k);
    shares.push_back(start - 0.04);
  }
  return shares;
}

struct CurveCase {
  // Also the test's name suffix, so it must be unique and hold only characters that gtest accepts.
  const char* name;
  std::vector<double> shares;
  const char* fault;  // a part of the expected fault; null when the curve passes
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const CurveCase& c) { return out << c.name; }

// Works on a copy. The indices count from 0 while the faults count levels from 1, so index 17 is
// reported as Level 18.
std::vector<double> With(std::vector<double> shares, std::initializer_list<std::pair<size_t, double>> changes) {
  for (const auto& [k, v] : changes) shares[k] = v;
  return shares;
}

// Sawtooth() reversed starts at 0.81 and ends at 0.55, with each chapter 0.06 lower than the one
// before.
std::vector<double> Reversed(std::vector<double> shares) {
  std::reverse(shares.begin(), shares.end());
  return shares;
}

// The same chapter over and over: it climbs and breathes but the ladder never gets harder.
std::vector<double> RepeatedChapter() {
  std::vector<double> shares;
  for (int c = 0; c < 6; ++c)
    for (double s : {0.8, 0.84, 0.88, 0.92, 0.94, 0.8}) shares.push_back(s);
  return shares;
}

class DifficultyCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(DifficultyCurve, IsJudgedByItsShape) {
  const CurveCase& c = GetParam();
  const auto faults = balance::CurveFaults(c.shares);
  std::string all;
  // Joined so that the expected fault is found wherever it stands; a curve may have other faults
  // besides it.
  for (const auto& f : faults) all += f + "\n";
  if (!c.fault) {
    EXPECT_TRUE(faults.empty()) << all;
    return;
  }
  ASSERT_FALSE(faults.empty()) << "the curve should fail";
  EXPECT_NE(all.find(c.fault), std::string::npos) << all;
}

// The changed values sit close to the rules' edges. NoisyClimb dips 0.03 below the level before
// (0.64 to 0.61) and passes, while Level 15 drops 0.10 (0.70 to 0.60) and fails. ClimbThatSags
// never falls by more than 0.02 at a step, yet loses 0.07 in all, so the climb must be judged as a
// whole too. A breather at 0.74 is under its chapter's peak of 0.79 but above its start of 0.67,
// which is too shallow. Level 13 at 0.55 is below the breather before it, 0.57. A share of -1
// marks a level without a win.
INSTANTIATE_TEST_SUITE_P(
    Shares, DifficultyCurve,
    ::testing::Values(
        CurveCase{"RisingWithBreathers", Sawtooth(), nullptr},
        // A climbing level a little below the one before (the search's noise) is still a climb.
        CurveCase{"NoisyClimb", With(Sawtooth(), {{8, 0.61}}), nullptr},
        CurveCase{"Flat", std::vector<double>(36, 0.9), "Level 6 is no breather"},
        CurveCase{"SameChapterOverAndOver", RepeatedChapter(), "stage 2"},
        CurveCase{"Falling", Reversed(Sawtooth()), "below the last chapter's"},
        // Level 18 (index 17) as hard as its chapter's peak.
        CurveCase{"MissingBreather", With(Sawtooth(), {{17, 0.79}}), "Level 18 is no breather"},
        CurveCase{"BreatherTooShallow", With(Sawtooth(), {{17, 0.74}}), "Level 18 is no breather"},
        CurveCase{"ClimbFallsWithinItsChapter", With(Sawtooth(), {{14, 0.60}}), "Level 15 falls"},
        CurveCase{"ClimbThatSags", With(Sawtooth(), {{6, 0.75}, {7, 0.74}, {8, 0.72}, {9, 0.70}, {10, 0.68}}),
                  "the climb sags"},
        CurveCase{"ChapterEasierThanTheOneBefore",
                  With(Sawtooth(), {{18, 0.60}, {19, 0.61}, {20, 0.62}, {21, 0.63}, {22, 0.64}}),
                  "below the last chapter's"},
        CurveCase{"NoStepUpAfterABreather", With(Sawtooth(), {{12, 0.55}}), "Level 13 at 0.55 is no step up"},
        CurveCase{"LevelWithoutAWin", With(Sawtooth(), {{20, -1}}), "Level 21 has no win"}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

// Eighteen levels that meet every target: the shares of Sawtooth(), troop types 0 to 4 needed
// as they unlock, survivors half the army from the start.
std::vector<balance::LevelReport> GoodLadder() {
  const std::vector<double> shares = Sawtooth();
  std::vector<balance::LevelReport> reports;
  for (int level = 0; level < 18; ++level) {
    balance::LevelReport r;
    r.level = level;
    r.budget = 1000;
    // One more type per level until all five are there, from index 4 on.
    r.unlocked = std::min(level + 1, 5);
    r.winnable = true;
    r.winRate = 1;
    r.survivors = 5;
    r.placed = 10;
    r.best.spend = 1000;
    balance::Army cheapest;
    // Adding 0.5 rounds to the nearest whole number; a plain cast would lose one whenever the
    // product lands just below it. With a budget of 1000, a share of 0.58 becomes a spend of 580.
    cheapest.spend = static_cast<int>(shares[static_cast<size_t>(level)] * 1000 + 0.5);
    r.cheapest = cheapest;
    // One troop type alone may win in the first chapter only; the OneTypeWinsLate case below
    // breaks this at Level 8.
    r.singleTroopWins = level < 6;
    if (r.singleTroopWins) r.singleTroopWinners = {0};
    // Every unlocked type is needed, so even type 4, the last to unlock, is needed on 14 of the 18
    // levels.
    for (int t = 0; t < r.unlocked; ++t) r.indispensable.push_back(t);
    reports.push_back(r);
  }
  return reports;
}

// Writes one line per target that is not met, with its faults on the same line, so that counting
// newlines counts targets. Empty when all are met.
std::string Missed(const std::vector<balance::Target>& targets) {
  std::string text;
  for (const auto& t : targets)
    if (!t.met()) {
      text += (t.judged ? "missed: " : "not judged: ") + t.name + ":";
      for (const auto& f : t.faults) text += " " + f + ";";
      text += "\n";
    }
  return text;
}

TEST(LadderJudge, AllHoldOverALadderThatMeetsThem) {
  // The second argument is the length of the whole ladder. It equals the number of reports here,
  // so the targets that need every level are judged as well.
  const auto targets = balance::JudgeLadder(GoodLadder(), 18);
  EXPECT_EQ(Missed(targets), "");
  EXPECT_EQ(targets.size(), 6u);
}

struct Breach {
  const char* name;
  // Edits a good ladder in place. A plain function pointer is enough because the lambdas below
  // capture nothing.
  void (*change)(std::vector<balance::LevelReport>&);
  const char* fault;
};

std::ostream& operator<<(std::ostream& out, const Breach& b) { return out << b.name; }

class LadderJudgeBreach : public ::testing::TestWithParam<Breach> {};

TEST_P(LadderJudgeBreach, IsNamedWithItsLevel) {
  auto reports = GoodLadder();
  GetParam().change(reports);
  const std::string missed = Missed(balance::JudgeLadder(reports, 18));
  EXPECT_NE(missed.find(GetParam().fault), std::string::npos) << missed;
  // Each change must break its own target and no other, so GoodLadder() has to stay clear of the
  // limits of all the rest.
  EXPECT_EQ(std::count(missed.begin(), missed.end(), '\n'), 1) << "only that target: " << missed;
}

// As above, r[3] is reported as Level 4, but troop types keep their numbers from 0. Survivors are
// tried at both ends, 9 and 2 of the 10 placed, since an army left almost whole is as much a fault
// as one almost wiped out. TroopTypeRarelyNeeded starts at index 4, the first level with type 4,
// which takes its count from 14 to 0.
INSTANTIATE_TEST_SUITE_P(
    Reports, LadderJudgeBreach,
    ::testing::Values(
        Breach{"RarelyWon", [](auto& r) { r[3].winRate = 0.6; }, "Level 4 is won on 0.60 of the seeds"},
        Breach{"OneTypeWinsLate",
               [](auto& r) {
                 r[7].singleTroopWins = true;
                 r[7].singleTroopWinners = {2};
               },
               "Level 8 is won by troop type 2 alone"},
        Breach{"BestArmyBarelyHurt", [](auto& r) { r[12].survivors = 9; }, "Level 13 keeps 9 of 10"},
        Breach{"BestArmyAlmostWipedOut", [](auto& r) { r[10].survivors = 2; }, "Level 11 keeps 2 of 10"},
        Breach{"TroopTypeRarelyNeeded",
               [](auto& r) {
                 for (size_t k = 4; k < r.size(); ++k) r[k].indispensable = {0, 1, 2, 3};
               },
               "troop type 4 is needed on 0 levels"},
        Breach{"BattleWithoutAWinner", [](auto& r) { r[9].unfinished = 2; }, "Level 10 has 2 battles"},
        Breach{"FlatCurve",
               [](auto& r) {
                 for (auto& level : r) level.cheapest->spend = 900;
               },
               "no breather"}),
    [](const ::testing::TestParamInfo<Breach>& info) { return std::string(info.param.name); });

TEST(LadderJudge, CatalogueWideTargetsWaitForARunOverEveryLevel) {
  auto reports = GoodLadder();
  reports.resize(10);
  for (const auto& t : balance::JudgeLadder(reports, 18)) {
    // These two targets are recognised by a phrase in their names, so rewording a name in the
    // judge means changing it here too. The other four are judged even over ten of the 18 levels.
    const bool wide = t.name.find("troop type is one") != std::string::npos ||
                      t.name.find("rises chapter by chapter") != std::string::npos;
    EXPECT_EQ(t.judged, !wide) << t.name;
  }
}

TEST(BalanceTargets, AKeptRunIsJudgedWithoutFighting) {
  const bftest::TempFolder folder("bf_balance_targets");
  const auto file = folder.path() / "run.jsonl";
  {
    // The inner scope closes the file, so all three lines are on disk before the binary reads
    // them.
    std::ofstream out(file);
    for (int level = 0; level < 3; ++level) {
      balance::LevelReport r = GoodLadder()[static_cast<size_t>(level)];
      if (level == 1) r.winRate = 0.4;
      out << r.ToJson() << "\n";
    }
  }
  const auto result =
      bftest::RunBannerfield({"balance", "--report", file.string(), "--levels", "0-2", "--json", "--targets"});
  // A missed target makes the exit code 1. The reports go to standard output and the verdicts to
  // standard error, so the output stays usable as JSON lines.
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.outLines().size(), 3u) << "the kept reports, again one line per level";
  EXPECT_NE(result.err.find("balance: target missed: every level won"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Level 2 is won on 0.40"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("balance: target not judged"), std::string::npos) << "a run over 3 of 60 levels";
  // Four of the six targets can be judged over three levels; the two that need the whole ladder
  // are left out of the count.
  EXPECT_NE(result.err.find("balance: 1 of 4 ladder targets missed"), std::string::npos) << result.err;

  // The temporary stream closes at the end of the statement. This line is valid JSON but lacks the
  // rest of a report, and it is the file's fourth after the three above.
  std::ofstream(file, std::ios::app) << "{\"level\": 7}\n";
  const auto broken = bftest::RunBannerfield({"balance", "--report", file.string(), "--targets"});
  EXPECT_EQ(broken.exitCode, 1);
  // One error line only: a broken report stops the run before any target is judged.
  EXPECT_EQ(broken.errLines().size(), 1u) << broken.err;
  EXPECT_NE(broken.err.find("line 4 is not a balance report"), std::string::npos) << broken.err;
}

// The run kept in docs/ is the one the README and docs/BALANCE.md describe: it meets every target.
TEST(BalanceTargets, HoldOnTheKeptRun) {
  // Found from the source assets folder, so the test does not depend on the working directory.
  const auto kept = std::filesystem::path(BF_SOURCE_ASSETS_DIR).parent_path() / "docs" / "balance-report.jsonl";
  const auto result = bftest::RunBannerfield({"balance", "--report", kept.string(), "--targets"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // All six must be judged, so the kept run has to cover the whole ladder; a partial one would
  // fail here even with no target missed.
  EXPECT_NE(result.err.find("balance: all 6 ladder targets judged are met"), std::string::npos) << result.err;
}

}  // namespace
