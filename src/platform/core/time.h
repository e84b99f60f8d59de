#pragma once
// Game time. deltaTime is scaled by timeScale; waits and delays count scaled time, so a time
// scale of 0 freezes them. The unscaled clock keeps running while the game is paused.
#include <string>

namespace bf {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();            // scaled seconds since the engine started
  static float unscaledTime();    // real (or, headless, virtual) seconds since the engine started
  static float fixedDeltaTime();  // the fixed physics step, 0.02 s
  static float fixedTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static long frameCount();
  // The local wall clock as "YYYY-MM-DD HH:MM:SS" and as seconds since 1970.
  static std::string localNowText();
  static double wallClockSeconds();
};

}  // namespace bf
