/*
 * Advances the game one frame at a time for a command, measuring time by the engine's unscaled
 * clock in a window and by a count of fixed frames without one. Each step is preceded by a check
 * for a quit request, so a loop may end before its time is up.
 */
#include "app/driver/session.h"

#include <algorithm>
#include <cmath>

namespace bf::driver {

long Session::FramesFor(double seconds) {
  return static_cast<long>(std::llround(seconds / static_cast<double>(app::GameRun::kFrameSeconds)));
}

void Session::Wait(double seconds) {
  if (run_.window()) {
    // A window's frames take the time they take: the wait counts the clock, not the frames.
    const double end = engine().unscaledTime() + seconds;
    while (engine().unscaledTime() < end && !engine().quitRequested()) run_.StepFrame();
    return;
  }
  for (long frames = FramesFor(seconds); frames > 0 && !engine().quitRequested(); --frames) run_.StepFrame();
}

void Session::RunInputFrame() {
  if (!engine().quitRequested()) run_.StepFrame();
}

long Session::RunFramesAcross(double seconds, const std::function<void(double share)>& beforeFrame) {
  long frames = 0;
  auto step = [&](double share) {
    beforeFrame(share);
    run_.StepFrame();
    ++frames;
  };
  if (run_.window()) {
    const double start = engine().unscaledTime();
    for (double share = 0; !engine().quitRequested();) {
      step(share);
      if (share >= 1) break;
      // Capping at 1 gives a late frame the exact final share; with zero seconds, two frames run,
      // with shares 0 and 1.
      share = seconds > 0 ? std::min(1.0, (engine().unscaledTime() - start) / seconds) : 1.0;
    }
    return frames;
  }
  // At least one move avoids dividing by zero; 4 moves give shares 0, 0.25, 0.5, 0.75 and 1.
  const long moves = std::max(1L, FramesFor(seconds));
  for (long k = 0; k <= moves && !engine().quitRequested(); ++k) step(static_cast<double>(k) / static_cast<double>(moves));
  return frames;
}

bool Session::WaitUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  if (run_.window()) {
    const double end = engine().unscaledTime() + timeoutSeconds;
    for (;;) {
      if (condition()) return true;
      if (engine().unscaledTime() >= end || engine().quitRequested()) return false;
      run_.StepFrame();
    }
  }
  long framesLeft = FramesFor(timeoutSeconds);
  for (;;) {
    if (condition()) return true;
    // With 2 frames left, the condition is asked three times around two steps.
    if (framesLeft-- <= 0 || engine().quitRequested()) return false;
    run_.StepFrame();
  }
}

}  // namespace bf::driver
