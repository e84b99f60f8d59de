#pragma once
// The ladder's difficulty targets, judged over the reports of a balance run: what each level must
// show (won on most seeds, no single-type win late on, a best army that loses some but not most of
// its units) and what only the whole catalogue shows (every troop type needed somewhere, and the
// difficulty curve: the cheapest winning spend as a share of the budget rises chapter by chapter,
// each chapter ending on a breather).
#include <string>
#include <vector>

#include "app/balance.h"

namespace balance {

// The shape the curve must have. The ladder is cut into chapters of `chapter` levels (from
// "Level 13" on, the battlefield changes every six levels); the last level of each is its
// breather and the others are its climb.
struct CurveRule {
  int chapter = 6;
  // A climbing level may lie this far below the one before it: the search's cheapest win is found
  // to about one unit's cost, so a level's share carries that much noise.
  double dip = 0.05;
  // A breather lies at least this far below its chapter's peak (the highest share of the climb).
  double breather = 0.08;
  // A chapter's peak may lie this far below the peak of the chapter before it.
  double slip = 0.03;
  // The chapters form this many stages (the last one takes any chapters left over); each stage's
  // mean share lies at least `rise` above the mean of the stage before it. Two: the second half
  // of the ladder is harder than the first, by more than the search's noise.
  int stages = 2;
  double rise = 0.02;
};

// What is wrong with a curve of shares (one per level, in ladder order), one line per fault; none
// when the curve has the rule's shape. A level without a win has no share: pass a negative one,
// and it counts as a fault of its own.
std::vector<std::string> CurveFaults(const std::vector<double>& shares, const CurveRule& rule = {});

struct Target {
  std::string name;                 // what the target asks, as a reader would say it
  bool judged = true;               // false when the run does not cover what it needs
  std::vector<std::string> faults;  // empty when met
  bool met() const { return judged && faults.empty(); }
};

// Where the ladder's targets start and how far they reach.
struct LadderRule {
  double minWinRate = 0.8;
  int firstMixedLevel = 6;    // from "Level 7" no army of a single troop type wins
  int firstCostlyLevel = 10;  // from "Level 11" the best army keeps a share of its units ...
  double minKept = 0.25;      // ... at least this ...
  double maxKept = 0.75;      // ... and at most this
  int indispensableLevels = 5;  // every troop type is one the best army needs on this many levels
  CurveRule curve;
};

// The targets over the reports of one run, in level order. The catalogue-wide targets (troop types
// needed, the curve) are judged only when the reports cover every one of `catalogueSize` levels.
std::vector<Target> JudgeLadder(const std::vector<LevelReport>& reports, int catalogueSize,
                                const LadderRule& rule = {});

// The cheapest winning spend as a share of the budget; negative for a level without a win.
double CheapestShare(const LevelReport& report);

}  // namespace balance
