#pragma once
// What the engine's static services read and write: the random source, the screen and the mouse
// pointer. Each engine owns one set and makes it current while it runs, so an engine made inside
// another (a tool's or a test's inside a running game) starts from a copy of the outer screen and
// pointer with its own seeded sequence, and the outer engine finds its own set untouched when the
// inner one ends. Outside every engine a process-wide set stands in, so code that runs before an
// engine exists (option parsing, tools) still has a screen.
#include <cstdint>

namespace bf {

struct EngineContext {
  // xoshiro256** state; the values before any seeding are fixed so a run without a seed repeats too.
  uint64_t random[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                        0x2545F4914F6CDD1Dull};
  int screenWidth = 1920;
  int screenHeight = 1080;
  float screenDpi = 160.0f;
  bool cursorVisible = true;
  bool cursorConfined = false;

  // The set in use: the running engine's, or the process-wide one.
  static EngineContext& current();
  // Makes `context` current (null: the process-wide one) and returns the one it replaced.
  static EngineContext* MakeCurrent(EngineContext* context);
};

}  // namespace bf
