#pragma once
// The running game as the driver's commands see it. Between commands no time passes; a command
// lets the game run only through these calls.
#include <functional>

#include "app/launch.h"
#include "app/driver/driver.h"

namespace bf::driver {

class Session {
 public:
  explicit Session(app::GameRun& run) : run_(run) {}

  Engine& engine() { return run_.engine(); }
  const app::GameOptions& options() const { return run_.options(); }

  // The number of fixed frames that make up that many unscaled seconds.
  static long FramesFor(double seconds);
  // Lets that many unscaled seconds pass (headless: that many fixed frames, at once). Stops
  // early when the game quits.
  void Wait(double seconds);
  // Runs the frame that an input just given arrives in, as a touch is seen by the frame it
  // lands in: one fixed frame headless, one real frame in a window.
  void RunInputFrame();
  // Runs frames across that many unscaled seconds, calling `beforeFrame(share)` before each
  // with the share of the time passed by then: first 0, last exactly 1 (headless: 0, 1/n, ..., 1
  // over n + 1 frames, n being the seconds' fixed frames and at least one; in a window, by the
  // clock). Stops early when the game quits. Returns the number of frames run.
  long RunFramesAcross(double seconds, const std::function<void(double share)>& beforeFrame);
  // Runs frames until the condition holds (it is asked before the first frame and after each)
  // or the timeout in unscaled seconds has passed; whether it held.
  bool WaitUntil(const std::function<bool()>& condition, double timeoutSeconds);

  // Ends the session once the current command has been answered.
  void End() { ending_ = true; }
  bool ending() const { return ending_ || run_.engine().quitRequested(); }

 private:
  app::GameRun& run_;
  bool ending_ = false;
};

}  // namespace bf::driver
