#pragma once
// The rules a whole session of play keeps, judged on the saved settings between two levels:
// what `bannerfield soak` checks after every level it plays.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace bf {
class SettingsStore;
}

namespace bf::app::soak {

// The saved counters that the rules speak of, read at one moment.
struct Ledger {
  int32_t coins = 0;         // the wallet
  int32_t currentLevel = 0;  // the level to be played next
  int32_t level = 0;         // the furthest level reached by winning
  std::set<std::string> owned;  // shop items unlocked and heroes a chest granted
};

Ledger ReadLedger(const SettingsStore& store);

// Every rule that the step from `before` to `after` (one level played, with whatever the player
// did in the menus and the shop around it) breaks, one line each; empty when all hold:
// - the wallet is never negative;
// - the counters never go back, and move on by at most one level a level played;
// - the furthest level reached is never ahead of the level to be played next;
// - nothing owned is ever lost;
// - the wallet only shrinks when something new was bought.
std::vector<std::string> BrokenRules(const Ledger& before, const Ledger& after);

}  // namespace bf::app::soak
