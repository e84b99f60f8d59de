// The search behind `bannerfield balance`. An army is a count per troop type plus a formation (the
// order in which the types fill the cells, nearest to the enemy first) and a hero cell. Every
// candidate spends what it can: after a change the budget is filled again, so the search compares
// armies a player would actually field.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <numeric>

#include "app/balance.h"
#include "platform/core/log.h"

namespace balance {
namespace {

struct Candidate {
  std::vector<int> counts;  // per troop type
  std::vector<int> order;   // troop types, front rank first
  std::optional<int> heroCell;
};

struct Outcome {
  bool won = false;
  int survivors = 0;
  int placed = 0;
  int killed = 0;
  // Higher is better: any win beats any loss, a win keeping more of its units beats one keeping
  // fewer, a loss that killed more beats one that killed fewer.
  double score = 0;
};

class Search {
 public:
  Search(const simulate::LevelShape& shape, const Settings& settings) : shape_(shape), settings_(settings) {
    for (int t = 0; t < shape_.unlockedTroops; ++t) {
      unlocked_.push_back(t);
      if (cheapestType_ < 0 || shape_.troopCosts[t] < shape_.troopCosts[cheapestType_]) cheapestType_ = t;
    }
  }

  int battles() const { return battles_; }
  int unfinished() const { return unfinished_; }
  bool ready() const { return !unlocked_.empty() && !shape_.cells.empty(); }

  Army ArmyOf(const Candidate& c) const {
    Army army;
    size_t cell = 0;
    for (int t : c.order)
      for (int n = 0; n < c.counts[t] && cell < shape_.cells.size(); ++n, ++cell) {
        army.troops.push_back({t, shape_.cells[cell].first, shape_.cells[cell].second});
        army.spend += shape_.troopCosts[t];
      }
    army.heroCell = c.heroCell;
    return army;
  }

  int Spend(const Candidate& c) const {
    int spend = 0;
    for (int t : unlocked_) spend += c.counts[t] * shape_.troopCosts[t];
    return spend;
  }
  int Units(const Candidate& c) const { return std::accumulate(c.counts.begin(), c.counts.end(), 0); }

  // Adds units while money and cells are left: the dearest affordable type the army already
  // fields, else the dearest affordable type at all.
  void Fill(Candidate& c) const {
    for (;;) {
      const int left = shape_.budget - Spend(c);
      if (Units(c) >= static_cast<int>(shape_.cells.size())) return;
      int pick = -1;
      for (bool fielded : {true, false}) {
        for (int t : unlocked_) {
          if (shape_.troopCosts[t] > left || (fielded && c.counts[t] == 0)) continue;
          if (pick < 0 || shape_.troopCosts[t] > shape_.troopCosts[pick]) pick = t;
        }
        if (pick >= 0) break;
      }
      if (pick < 0) return;
      ++c.counts[pick];
    }
  }

  Candidate Empty() const {
    Candidate c;
    c.counts.assign(shape_.troopCosts.size(), 0);
    c.order = unlocked_;
    if (shape_.heroCells > 0) c.heroCell = 0;
    return c;
  }

  Candidate Single(int type) const {
    Candidate c = Empty();
    const int cost = std::max(1, shape_.troopCosts[type]);
    c.counts[type] = std::min(static_cast<int>(shape_.cells.size()), shape_.budget / cost);
    return c;
  }

  // One of each type in turn, cheapest first, until nothing more fits.
  Candidate Mixed(bool dearFront) const {
    Candidate c = Empty();
    std::vector<int> byCost = unlocked_;
    std::stable_sort(byCost.begin(), byCost.end(),
                     [this](int a, int b) { return shape_.troopCosts[a] < shape_.troopCosts[b]; });
    for (bool added = true; added;) {
      added = false;
      for (int t : byCost) {
        if (Units(c) >= static_cast<int>(shape_.cells.size())) break;
        if (Spend(c) + shape_.troopCosts[t] > shape_.budget) continue;
        ++c.counts[t];
        added = true;
      }
    }
    c.order = byCost;
    if (dearFront) std::reverse(c.order.begin(), c.order.end());
    return c;
  }

  Outcome Fight(const Candidate& c, uint64_t seed) {
    const Army army = ArmyOf(c);
    if (army.troops.empty() && !army.heroCell) return {};
    std::string key = std::to_string(seed) + (army.heroCell ? "h" + std::to_string(*army.heroCell) : "-");
    for (const auto& p : army.troops) key += " " + simulate::PlacementText(p);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    simulate::Options options;
    options.level = shape_.level;
    options.placements = army.troops;
    options.heroCell = army.heroCell;
    options.seed = seed;
    options.assets = settings_.assets;
    simulate::Result result;
    std::string error;
    Outcome outcome;
    ++battles_;
    if (simulate::Run(options, result, error)) {
      outcome.won = result.winner == "player";
      if (result.winner == "none") ++unfinished_;
      outcome.survivors = result.playersLeft;
      outcome.placed = result.placed;
      outcome.killed = result.enemiesKilled;
      const double share = outcome.placed ? static_cast<double>(outcome.survivors) / outcome.placed : 0;
      const double killedShare = shape_.enemies ? static_cast<double>(outcome.killed) / shape_.enemies : 0;
      outcome.score = outcome.won ? 2 + share : killedShare;
    }
    cache_[key] = outcome;
    if (outcome.won && seed == 1) Remember(c, army);
    return outcome;
  }

  // Every win on the first seed is a candidate for the best and for the cheapest army.
  void Remember(const Candidate& c, const Army& army) {
    if (!cheapest_ || army.spend < ArmyOf(*cheapest_).spend) cheapest_ = c;
  }

  const std::optional<Candidate>& cheapest() const { return cheapest_; }

  // A neighbour of `c`: some units of one type traded for another, two ranks swapped, or the
  // hero moved; then the budget is filled again.
  Candidate Neighbour(const Candidate& c, uint64_t& state) const {
    auto next = [&state](int n) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<int>((state >> 33) % static_cast<uint64_t>(std::max(n, 1)));
    };
    Candidate n = c;
    const int kind = next(shape_.heroCells > 1 ? 10 : 9);
    if (kind < 6 && unlocked_.size() > 1) {
      std::vector<int> fielded;
      for (int t : unlocked_)
        if (n.counts[t] > 0) fielded.push_back(t);
      if (fielded.empty()) return n;
      const int from = fielded[static_cast<size_t>(next(static_cast<int>(fielded.size())))];
      int to = unlocked_[static_cast<size_t>(next(static_cast<int>(unlocked_.size())))];
      if (to == from) to = unlocked_[(static_cast<size_t>(to) + 1) % unlocked_.size()];
      // Trade up to a third of that type, at least one.
      const int moved = 1 + next(std::max(1, n.counts[from] / 3));
      n.counts[from] -= std::min(moved, n.counts[from]);
      for (int k = 0; k < moved && Spend(n) + shape_.troopCosts[to] <= shape_.budget &&
                      Units(n) < static_cast<int>(shape_.cells.size());
           ++k)
        ++n.counts[to];
      Fill(n);
    } else if (kind < 9 && n.order.size() > 1) {
      const size_t a = static_cast<size_t>(next(static_cast<int>(n.order.size())));
      const size_t b = static_cast<size_t>(next(static_cast<int>(n.order.size())));
      std::swap(n.order[a], n.order[b]);
    } else if (shape_.heroCells > 1) {
      n.heroCell = n.heroCell ? (*n.heroCell + 1) % shape_.heroCells : 0;
    }
    return n;
  }

  // Fewer units of every type, in proportion, as long as the army still wins: the share kept is
  // halved towards the smallest that still wins.
  void Shrink(Candidate winner) {
    double wins = 1, loses = 0;
    for (int step = 0; step < 6; ++step) {
      const double mid = (wins + loses) / 2;
      Candidate c = winner;
      for (int t : unlocked_) c.counts[t] = static_cast<int>(std::ceil(winner.counts[t] * mid));
      if (Units(c) == Units(winner)) break;
      if (Fight(c, 1).won) {
        wins = mid;
      } else {
        loses = mid;
      }
    }
    // Then single units off the dearest types.
    std::optional<Candidate> last = cheapest_;
    for (int pass = 0; last && pass < 8; ++pass) {
      bool improved = false;
      std::vector<int> byCost = unlocked_;
      std::sort(byCost.begin(), byCost.end(),
                [this](int a, int b) { return shape_.troopCosts[a] > shape_.troopCosts[b]; });
      for (int t : byCost) {
        if (last->counts[t] == 0 || Units(*last) <= 1) continue;
        Candidate c = *last;
        --c.counts[t];
        if (Fight(c, 1).won) {
          last = c;
          improved = true;
          break;
        }
      }
      if (!improved) break;
    }
  }

 private:
  const simulate::LevelShape& shape_;
  const Settings& settings_;
  std::vector<int> unlocked_;
  int cheapestType_ = -1;
  int battles_ = 0;
  int unfinished_ = 0;
  std::map<std::string, Outcome> cache_;
  std::optional<Candidate> cheapest_;

 public:
  int cheapestType() const { return cheapestType_; }
  const std::vector<int>& unlocked() const { return unlocked_; }
};

}  // namespace

bool SearchLevel(int level, const Settings& settings, LevelReport& report, std::string& error) {
  const auto started = std::chrono::steady_clock::now();
  report = LevelReport{};
  report.level = level;
  simulate::LevelShape shape;
  if (!simulate::Describe(level, settings.assets, shape, error)) return false;
  report.budget = shape.budget;
  report.unlocked = shape.unlockedTroops;
  Search search(shape, settings);
  if (!search.ready()) {
    error = "level " + std::to_string(level) + ": no troop can be placed";
    return false;
  }

  Candidate best;
  Outcome bestOutcome;
  bool haveBest = false;
  auto consider = [&](const Candidate& c, const Outcome& o) {
    const bool better = !haveBest || o.score > bestOutcome.score ||
                        (o.score == bestOutcome.score && search.Spend(c) < search.Spend(best));
    if (better) {
      best = c;
      bestOutcome = o;
      haveBest = true;
    }
    return better;
  };

  // A single troop type wins when its army wins with the hero on any hero cell, or without the
  // hero: placing the hero is the player's choice, not a must.
  std::vector<std::optional<int>> heroChoices = {std::nullopt};
  for (int k = 0; k < shape.heroCells; ++k) heroChoices.push_back(k);
  for (int t : search.unlocked()) {
    bool wins = false;
    for (const auto& hero : heroChoices) {
      Candidate c = search.Single(t);
      c.heroCell = hero;
      const Outcome o = search.Fight(c, 1);
      wins = wins || o.won;
      // The climb starts from the usual probes (the hero on the first cell); another hero choice
      // steers it only when it wins.
      if (o.won || hero == search.Empty().heroCell) consider(c, o);
    }
    if (wins) report.singleTroopWinners.push_back(t);
  }
  report.singleTroopWins = !report.singleTroopWinners.empty();
  for (bool dearFront : {false, true}) {
    Candidate c = search.Mixed(dearFront);
    search.Fill(c);
    consider(c, search.Fight(c, 1));
  }

  uint64_t state = 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(level);
  for (int attempt = 0, fought = 0; fought < settings.tries && attempt < settings.tries * 4; ++attempt) {
    const Candidate n = search.Neighbour(best, state);
    const int before = search.battles();
    const Outcome o = search.Fight(n, 1);
    if (search.battles() > before) ++fought;
    consider(n, o);
  }
  if (search.cheapest()) search.Shrink(*search.cheapest());

  report.winnable = bestOutcome.won;
  report.best = search.ArmyOf(best);
  report.survivors = bestOutcome.survivors;
  report.placed = bestOutcome.placed;
  if (search.cheapest()) report.cheapest = search.ArmyOf(*search.cheapest());

  int wins = 0;
  for (int seed = 1; seed <= settings.seeds; ++seed)
    wins += search.Fight(best, static_cast<uint64_t>(seed)).won ? 1 : 0;
  report.winRate = settings.seeds > 0 ? static_cast<double>(wins) / settings.seeds : 0;

  // A type the army cannot do without: the army loses once that type is swapped for the cheapest
  // troop (or, for the cheapest troop itself, left out).
  if (report.winnable)
    for (int t : search.unlocked()) {
      if (best.counts[t] == 0) continue;
      Candidate c = best;
      if (t != search.cheapestType()) c.counts[search.cheapestType()] += c.counts[t];
      c.counts[t] = 0;
      if (!search.Fight(c, 1).won) report.indispensable.push_back(t);
    }

  report.battles = search.battles();
  report.unfinished = search.unfinished();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return true;
}

}  // namespace balance
