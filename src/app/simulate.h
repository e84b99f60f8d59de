#pragma once
// One battle of a catalogue level, headless and as fast as the CPU allows: the troops are chosen
// and their cells tapped as a player would (a tap beyond the budget, or on a troop the unit bar
// still locks at that level, is refused), the saved hero goes on a hero cell, the battle starts,
// and the real scene runs until a side wins or the time runs out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace simulate {

// Troop type TROOP on troop cell (I, J): "TROOP@I,J".
struct Placement {
  int troop = 0;
  int i = 0;
  int j = 0;
};

struct Options {
  int level = 0;
  std::vector<Placement> placements;
  std::optional<int> heroCell;
  uint64_t seed = 1;
  float maxSeconds = 300;
  // Every troop type may be placed, not only those the unit bar offers at this level.
  bool unlockAll = false;
  // Empty: the saved settings live in memory only and nothing is written.
  std::filesystem::path dataDir;
  std::filesystem::path assets;
};

struct Result {
  std::string winner = "none";  // "player", "enemy" or "none" when the time ran out
  float seconds = 0;            // game time from the battle's start
  long frames = 0;
  int placed = 0;
  int refused = 0;
  int playersLeft = 0;
  int enemiesLeft = 0;
  int enemiesKilled = 0;
  int coinsEarned = 0;
  // One JSON line with every field.
  std::string ToJson() const;
};

// What a player has to work with on a level, read from its loaded scene.
struct LevelShape {
  int level = 0;
  int budget = 0;
  std::vector<int> troopCosts;  // every troop type of the roster, by index
  int unlockedTroops = 0;       // types 0 to unlockedTroops - 1 can be placed
  // Troop cells, nearest to the enemy army first.
  std::vector<std::pair<int, int>> cells;
  int heroCells = 0;
  int enemies = 0;
};

// Troop type `troop` is offered by the unit bar on level index `level`.
bool TroopUnlocked(int troop, int level);

// Loads the level and describes it; false with one line saying what is wrong.
bool Describe(int level, const std::filesystem::path& assets, LevelShape& shape, std::string& error);

// Reads "TROOP@I,J"; false with a message naming the bad part.
bool ParsePlacement(const std::string& text, Placement& out, std::string& error);

// "TROOP@I,J", as ParsePlacement reads it.
std::string PlacementText(const Placement& p);

// Runs the battle; false with one line saying what is wrong (a level or troop that does not
// exist, a cell outside the level's grid, nothing placed).
//
// No catalogue battle runs out of time at the default limit: the level's referee calls a battle
// in which the enemy takes no damage, and caps its length (army/battle_referee.h).
bool Run(const Options& options, Result& result, std::string& error);

}  // namespace simulate
