#include "app/window_loop.h"

#include "app/command.h"

namespace bf::app {

int RunInWindow(GameRun&, const std::function<bool()>&) {
  PrintError("the window is not available in this build; run with --headless");
  return kExitFailure;
}

}  // namespace bf::app
