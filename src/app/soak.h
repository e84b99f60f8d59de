#pragma once
// The soak: whole sessions played by themselves through the real screens, headless, the way a
// restless player would: random taps on whatever buttons show, troops on random cells, drags,
// pauses, restarts, shop visits and ads watched or closed early. After every level the saved
// counters are held to the rules of soak_rules.h; the first level that breaks one ends the run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace bf::app::soak {

struct Options {
  std::filesystem::path assets;
  std::filesystem::path dataDir;  // empty: a throwaway folder
  int levels = 10;                // levels to play to their end
  uint64_t seed = 1;
};

struct Result {
  int levels = 0;        // levels played to the end
  int sessions = 0;      // sessions begun: each that reaches the end of the ladder is followed by a new one
  int visits = 0;        // battle scenes entered (also those left early)
  long commands = 0;     // driver commands given
  long frames = 0;
  std::string broken;    // the first rule broken, with the level it was found after; empty when none
};

// Plays until `levels` levels are over or a rule breaks. `progress` hears of every level played
// (its number from 1). Returns false with `error` when the game cannot be started or stops
// answering.
bool Run(const Options& options, Result& result, std::string& error,
         const std::function<void(const Result&)>& progress = {});

}  // namespace bf::app::soak
