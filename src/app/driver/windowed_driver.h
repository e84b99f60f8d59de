#pragma once
// The driver in a window: the frames run at their real pace and draw; commands that have
// arrived are answered between two frames, in order, on the main thread.
#include <cstdio>

#include "app/driver/session.h"

namespace bf::driver {

// Runs until "quit", the end of the input, the window closing or the game quitting; returns
// the exit code.
int RunDriverInWindow(app::GameRun& run, Session& session, int commandFd, std::FILE* replies);

}  // namespace bf::driver
