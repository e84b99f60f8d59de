#include "app/driver/session.h"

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
    if (framesLeft-- <= 0 || engine().quitRequested()) return false;
    run_.StepFrame();
  }
}

}  // namespace bf::driver
