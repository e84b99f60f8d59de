#include "app/driver/session.h"

#include <cmath>

namespace bf::driver {

long Session::FramesFor(double seconds) {
  return static_cast<long>(std::llround(seconds / static_cast<double>(app::GameRun::kFrameSeconds)));
}

void Session::Wait(double seconds) {
  for (long frames = FramesFor(seconds); frames > 0 && !engine().quitRequested(); --frames) run_.StepFrame();
}

bool Session::WaitUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  long framesLeft = FramesFor(timeoutSeconds);
  for (;;) {
    if (condition()) return true;
    if (framesLeft-- <= 0 || engine().quitRequested()) return false;
    run_.StepFrame();
  }
}

}  // namespace bf::driver
