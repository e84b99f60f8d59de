/*
 * Draws numbers from four words of state owned by the current engine. InitState fills them and
 * NextBits advances them; the other draws take one NextBits step each, so an added or dropped draw
 * shifts all later results.
 */
#include "platform/core/random.h"

#include "platform/core/engine_context.h"

namespace bf {
namespace {
// xoshiro256** seeded through splitmix64; the state is the current engine's.
uint64_t* state() { return EngineContext::current().random; }

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

Random::State Random::Save() {
  const uint64_t* s = state();
  return State{{s[0], s[1], s[2], s[3]}};
}

void Random::Restore(const State& saved) {
  uint64_t* s = state();
  for (int i = 0; i < 4; ++i) s[i] = saved.words[i];
}

void Random::InitState(uint64_t seed) {
  uint64_t* s = state();
  // Each call advances the local seed, so the four words differ even for seed 0; an all-zero state
  // would yield only zeros.
  for (int i = 0; i < 4; ++i) s[i] = splitmix(seed);
}

uint64_t Random::NextBits() {
  uint64_t* s = state();
  const uint64_t result = rotl(s[1] * 5, 7) * 9;
  // Taken now because s[1] changes below.
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without drawing, leaving the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening first avoids int overflow: -2147483648 to 2147483647 spans 4294967295.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(NextBits() % span));
}

float Random::value() {
  // 24 random bits over [0, 2^24]: both ends reachable.
  return static_cast<float>(NextBits() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace bf
