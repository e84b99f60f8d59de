#pragma once
// The game in a window: the one place where a windowed run begins.
#include <functional>

#include "app/launch.h"

namespace bf::app {

// Runs frames in a window until the player closes it or `beforeFrame` (when given) returns false;
// returns the exit code. This build has no window yet: it says so in one line and returns 1.
int RunInWindow(GameRun& run, const std::function<bool()>& beforeFrame);

}  // namespace bf::app
