/*
 * Steps a windowed run frame by frame, asking the engine and then the optional callback before
 * each frame whether to go on.
 */
#include "app/window_loop.h"

#include "app/command.h"
#include "platform/app/app.h"

namespace bf::app {

int RunInWindow(GameRun& run, const std::function<bool()>& beforeFrame) {
  if (!run.window()) {
    PrintError("this run has no window; start it without --headless");
    return kExitFailure;
  }
  while (!run.engine().quitRequested()) {
    if (beforeFrame && !beforeFrame()) break;
    run.StepFrame();
  }
  return 0;
}

}  // namespace bf::app
