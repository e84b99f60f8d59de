#pragma once
// The game in a window: the real-time frame loop of a windowed run.
#include <functional>

#include "app/launch.h"

namespace bf::app {

// Runs frames in the run's window until the player closes it, the game quits, or
// `beforeFrame` (when given) returns false; returns the exit code. A run without a window
// says so in one line and returns 1.
int RunInWindow(GameRun& run, const std::function<bool()>& beforeFrame);

}  // namespace bf::app
