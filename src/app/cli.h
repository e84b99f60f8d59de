#pragma once

namespace bf {
// Parses the command line and runs the chosen command (playing the game when none is given);
// returns the process exit code.
int RunCommandLine(int argc, char** argv);
}  // namespace bf
