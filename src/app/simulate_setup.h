#pragma once
// One sandbox battle from a setup file, headless and as fast as the CPU allows: the sandbox
// scene is loaded, the setup's blocks are fielded as the screen fields them, the battle starts
// and runs until a side has no units left or the time runs out. Besides the outcome it measures
// what the battle costs: spawning, the first frame and every frame after it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/simulate.h"

namespace simulate {

struct SetupOptions {
  std::filesystem::path file;
  std::optional<uint64_t> seed;  // the setup's own seed when not given
  float maxSeconds = 300;
  std::filesystem::path assets;
};

// Milliseconds of wall-clock time per simulated frame.
struct FrameCosts {
  double mean = 0;
  double p99 = 0;
  double max = 0;
};

struct SetupResult {
  Result battle;      // placed: units fielded; refused: units left off the field for want of ground
  int units = 0;      // units on the field when the battle starts
  double spawnMs = 0;
  double firstFrameMs = 0;
  FrameCosts frameMs;  // over every frame after the first
  std::string ToJson() const;
};

// Runs the setup; false with what is wrong (the file and JSON path of every error in the setup,
// a battlefield that cannot be laid out, a side with no units).
bool RunSetup(const SetupOptions& options, SetupResult& result, std::string& error);

// The cost figures of a list of frame times (ms), the 99th percentile by nearest rank.
FrameCosts Summarise(std::vector<double> frameMs);

}  // namespace simulate
