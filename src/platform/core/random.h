#pragma once
// The one random source of the game. Seeded once; the same seed gives the same sequence on every
// machine (no standard-library distributions, whose results differ between implementations).
#include <cstdint>

namespace bf {

class Random {
 public:
  static void InitState(uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float value();
  static uint64_t NextBits();

  // The whole state of the source: an engine keeps the one it found and hands it back when it
  // ends, so a nested engine leaves the outer run's sequence exactly where it was.
  struct State {
    uint64_t words[4];
  };
  static State Save();
  static void Restore(const State& state);
};

}  // namespace bf
