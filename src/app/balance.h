#pragma once
// The balance search: for one catalogue level, armies that win under exactly what a player has
// there (its budget, its grid, the troop types the unit bar offers by then, the hero cells and the
// hero every player starts with), found by a local search over troop mixes and formations with
// the budget filled, each battle fought by `simulate`.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/simulate.h"

namespace balance {

struct Settings {
  int tries = 40;  // battles of the local search, on top of the fixed probes
  int seeds = 5;   // seeds the best army is fought on for its win rate
  std::filesystem::path assets;
};

// What a player puts on the field: troops on cells and perhaps the hero on a hero cell.
struct Army {
  std::vector<simulate::Placement> troops;
  std::optional<int> heroCell;
  int spend = 0;
  // As `simulate --place` values, "TROOP@I,J".
  std::vector<std::string> PlaceValues() const;
};

struct LevelReport {
  int level = 0;
  int budget = 0;
  int unlocked = 0;  // troop types the unit bar offers on the level
  bool winnable = false;
  Army best;  // the winning army that keeps the largest share of its units; else the closest loss
  uint64_t seed = 1;
  int survivors = 0;  // units of the best army alive at the end (the hero counts)
  int placed = 0;
  std::optional<Army> cheapest;  // the winning army of the lowest spend
  double winRate = 0;            // of the best army over the seeds 1 to K
  bool singleTroopWins = false;
  std::vector<int> singleTroopWinners;
  std::vector<int> indispensable;  // troop types the best army loses without
  int battles = 0;
  int unfinished = 0;  // battles that ran out of time without a winner
  double seconds = 0;  // machine time of the search

  std::string ToJson() const;
  static bool FromJson(const std::string& line, LevelReport& out);
};

// Searches one level; false with one line saying what is wrong.
bool SearchLevel(int level, const Settings& settings, LevelReport& report, std::string& error);

// The difficulty curve as an SVG picture: the cheapest winning spend as a share of the budget
// and the best army's surviving share, per level.
std::string DifficultyCurveSvg(const std::vector<LevelReport>& reports);

}  // namespace balance
