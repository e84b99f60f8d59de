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

  // The whole state of the source, for a caller that wants to draw ahead and come back. Each
  // engine has its own source (see EngineContext), so a nested engine never moves the outer one.
  struct State {
    uint64_t words[4];
  };
  static State Save();
  static void Restore(const State& state);
};

}  // namespace bf
