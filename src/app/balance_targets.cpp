// The ladder's targets over a balance run, and the judge of its difficulty curve.
#include "app/balance_targets.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <set>

namespace balance {
namespace {

// Two decimals are for reading alone; the checks compare the raw doubles, so a fault may show two
// equal figures, as 0.698 and 0.702 both print as 0.70.
std::string Share(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// "Level 12", as the level list names the level of index 11.
std::string Name(int index) { return "Level " + std::to_string(index + 1); }

struct Span {
  size_t first = 0;
  size_t last = 0;  // inclusive
};

// `count` items cut into `parts` slices of equal length; the last also takes what is left over.
std::vector<Span> Split(size_t count, size_t parts) {
  // The clamp turns zero parts into one and caps them at the item count, so a slice holds at least
  // one item. It needs a count of at least 1, since the last index is computed as count - 1.
  parts = std::clamp<size_t>(parts, 1, std::max<size_t>(1, count));
  const size_t size = count / parts;
  std::vector<Span> slices;
  // With 20 items in 3 parts the size is 6, giving 0-5, 6-11 and 12-19.
  for (size_t k = 0; k < parts; ++k) slices.push_back({k * size, k + 1 == parts ? count - 1 : (k + 1) * size - 1});
  return slices;
}

double Mean(const std::vector<double>& values, size_t first, size_t last) {
  // Both ends are inclusive, hence the + 1 on the end iterator and in the divisor; last must not
  // be below first.
  return std::accumulate(values.begin() + static_cast<long>(first), values.begin() + static_cast<long>(last) + 1,
                         0.0) /
         static_cast<double>(last - first + 1);
}

}  // namespace

double CheapestShare(const LevelReport& report) {
  // The -1 is the marker CurveFaults reads as a level without a win; a budget of zero gets it too,
  // which keeps the division defined.
  if (!report.cheapest || report.budget <= 0) return -1;
  return static_cast<double>(report.cheapest->spend) / report.budget;
}

std::vector<std::string> CurveFaults(const std::vector<double>& shares, const CurveRule& rule) {
  std::vector<std::string> faults;
  if (shares.empty()) return {"no level to judge"};
  // A negative marker would distort the means and peaks below, so such levels are reported by
  // themselves and the shape is not judged.
  for (size_t k = 0; k < shares.size(); ++k)
    if (shares[k] < 0) faults.push_back(Name(static_cast<int>(k)) + " has no win, so no share");
  if (!faults.empty()) return faults;

  // The integer division leaves a short remainder to the last chapter: 20 levels in chapters of 6
  // make 3 chapters, the last one 8 levels long.
  const std::vector<Span> chapters =
      Split(shares.size(), shares.size() / static_cast<size_t>(std::max(1, rule.chapter)));
  std::vector<double> peaks;
  for (size_t c = 0; c < chapters.size(); ++c) {
    const Span ch = chapters[c];
    const std::string where = " (chapter " + std::to_string(c + 1) + ", " + Name(static_cast<int>(ch.first)) +
                              " to " + std::to_string(ch.last + 1) + ")";
    // A one-level chapter has no climb to check. Its share still goes in as a peak, so that the
    // next chapter has one to compare with.
    if (ch.last == ch.first) {
      peaks.push_back(shares[ch.first]);
      continue;
    }
    const size_t breather = ch.last;
    // Starts at the second level, because the first is measured against the previous chapter's
    // breather further down. With a dip of 0.05, a fall from 0.64 to 0.60 passes and one to 0.58
    // does not.
    for (size_t k = ch.first + 1; k < breather; ++k)
      if (shares[k] < shares[k - 1] - rule.dip)
        faults.push_back(Name(static_cast<int>(k)) + " falls from " + Share(shares[k - 1]) + " to " +
                         Share(shares[k]) + " in the climb" + where);
    // The climb's trend: its later half averages no lower than its earlier half (the middle
    // level of an odd climb counts in neither).
    if (const size_t half = (breather - ch.first) / 2; half > 0) {
      // In a chapter of six the climb is five levels, so half is 2: the first two are averaged
      // against the fourth and fifth.
      const double early = Mean(shares, ch.first, ch.first + half - 1);
      const double late = Mean(shares, breather - half, breather - 1);
      if (late < early)
        faults.push_back("the climb sags: its later levels average " + Share(late) + ", below the " +
                         Share(early) + " of its earlier ones" + where);
    }
    // The end iterator stops before the breather, so the peak comes from the climb alone; the
    // range is not empty because one-level chapters have already been skipped.
    const double peak = *std::max_element(shares.begin() + static_cast<long>(ch.first),
                                          shares.begin() + static_cast<long>(breather));
    // With a peak of 0.70 and a margin of 0.08, the breather may be at most about 0.62.
    if (shares[breather] > peak - rule.breather)
      faults.push_back(Name(static_cast<int>(breather)) + " is no breather: " + Share(shares[breather]) +
                       ", not " + Share(rule.breather) + " below the peak of " + Share(peak) + where);
    if (c > 0) {
      // The back of peaks is still the previous chapter's here, since this chapter's peak is
      // pushed at the end of the loop body; keep that order.
      if (peak < peaks.back() - rule.slip)
        faults.push_back("the peak of " + Share(peak) + " lies below the last chapter's " + Share(peaks.back()) +
                         where);
      const size_t lastBreather = chapters[c - 1].last;
      // An equal share counts as no step up.
      if (shares[ch.first] <= shares[lastBreather])
        faults.push_back(Name(static_cast<int>(ch.first)) + " at " + Share(shares[ch.first]) +
                         " is no step up from the breather at " + Share(shares[lastBreather]) + where);
    }
    peaks.push_back(peak);
  }

  // Stages are cut from whole chapters, so a boundary cannot split one: 5 chapters in 2 stages
  // give 2 and 3. A single chapter yields a single stage, and the rise is then not checked.
  const std::vector<Span> stages = Split(chapters.size(), static_cast<size_t>(std::max(1, rule.stages)));
  double before = 0;
  for (size_t s = 0; s < stages.size(); ++s) {
    const size_t first = chapters[stages[s].first].first, last = chapters[stages[s].last].last;
    const double mean = Mean(shares, first, last);
    if (s > 0 && mean < before + rule.rise)
      faults.push_back("stage " + std::to_string(s + 1) + " (" + Name(static_cast<int>(first)) + " to " +
                       std::to_string(last + 1) + ") has a mean share of " + Share(mean) + ", not " +
                       Share(rule.rise) + " above the " + Share(before) + " of the stage before");
    before = mean;
  }
  return faults;
}

std::vector<Target> JudgeLadder(const std::vector<LevelReport>& reports, int catalogueSize,
                                const LadderRule& rule) {
  std::vector<Target> targets;
  // Besides the count, each report's level must equal its index in the vector, so a gap, a
  // duplicate or a different order makes the run partial.
  const bool whole = static_cast<int>(reports.size()) == catalogueSize &&
                     std::all_of(reports.begin(), reports.end(), [&](const LevelReport& r) {
                       return r.level == static_cast<int>(&r - reports.data());
                     });

  // Adding 0.5 rounds to the nearest percent; plain truncation could print 0.29 as 28.
  Target won{"every level won, its best army winning on at least " +
             std::to_string(static_cast<int>(rule.minWinRate * 100 + 0.5)) + "% of the seeds"};
  Target mixed{"from " + Name(rule.firstMixedLevel) + " on, no army of a single troop type wins"};
  Target kept{"from " + Name(rule.firstCostlyLevel) + " on, the best army keeps " +
              std::to_string(static_cast<int>(rule.minKept * 100 + 0.5)) + "% to " +
              std::to_string(static_cast<int>(rule.maxKept * 100 + 0.5)) + "% of its units"};
  Target ends{"every battle ends with a winner"};
  for (const LevelReport& r : reports) {
    if (!r.winnable)
      won.faults.push_back(Name(r.level) + " has no win");
    else if (r.winRate < rule.minWinRate)
      won.faults.push_back(Name(r.level) + " is won on " + Share(r.winRate) + " of the seeds");
    if (r.level >= rule.firstMixedLevel && r.singleTroopWins) {
      std::string types;
      for (int t : r.singleTroopWinners) types += " " + std::to_string(t);
      mixed.faults.push_back(Name(r.level) + " is won by troop type" + types + " alone");
    }
    if (r.level >= rule.firstCostlyLevel && r.winnable) {
      // An army with no placed units counts as keeping nothing, which avoids dividing by zero.
      // With the default limits, 12 placed units may leave 3 to 9 survivors.
      const double share = r.placed > 0 ? static_cast<double>(r.survivors) / r.placed : 0;
      if (share < rule.minKept || share > rule.maxKept)
        kept.faults.push_back(Name(r.level) + " keeps " + std::to_string(r.survivors) + " of " +
                              std::to_string(r.placed));
    }
    if (r.unfinished > 0)
      ends.faults.push_back(Name(r.level) + " has " + std::to_string(r.unfinished) + " battles without a winner");
  }
  // The targets are copied here, so their faults must be complete by this point.
  targets = {won, mixed, kept, ends};

  Target needed{"every troop type is one the best army cannot do without on at least " +
                std::to_string(rule.indispensableLevels) + " levels"};
  Target curve{"the cheapest winning spend as a share of the budget rises chapter by chapter of " +
               std::to_string(rule.curve.chapter) + " levels, each ending on a breather"};
  if (!whole) {
    // Their fault lists stay empty, but met() also asks for judged, so they do not pass as met.
    needed.judged = curve.judged = false;
  } else {
    int types = 0;
    for (const LevelReport& r : reports) types = std::max(types, r.unlocked);
    // Reports written before they named the unlocked types: the types their armies field.
    if (types == 0)
      for (const LevelReport& r : reports)
        for (const auto& p : r.best.troops) types = std::max(types, p.troop + 1);
    std::vector<int> levels(static_cast<size_t>(types), 0);
    // The set counts a type once per level even if a report lists it twice, and the range check
    // keeps a stray type from indexing outside the counters.
    for (const LevelReport& r : reports)
      for (int t : std::set<int>(r.indispensable.begin(), r.indispensable.end()))
        if (t >= 0 && t < types) ++levels[static_cast<size_t>(t)];
    for (int t = 0; t < types; ++t)
      if (levels[static_cast<size_t>(t)] < rule.indispensableLevels)
        needed.faults.push_back("troop type " + std::to_string(t) + " is needed on " +
                                std::to_string(levels[static_cast<size_t>(t)]) + " levels");
    // With no types the loop above finds nothing to fault, and the target would otherwise count as
    // met.
    if (types == 0) needed.faults.push_back("the reports name no unlocked troop type");
    std::vector<double> shares;
    for (const LevelReport& r : reports) shares.push_back(CheapestShare(r));
    curve.faults = CurveFaults(shares, rule.curve);
  }
  targets.push_back(needed);
  targets.push_back(curve);
  return targets;
}

}  // namespace balance
