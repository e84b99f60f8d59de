#pragma once
// Playing the game: what bannerfield does without a command.
#include <CLI/CLI.hpp>

#include "app/command.h"

namespace bf::app {

// Declares the play options on the top-level command line.
CommandRun SetUpPlay(CLI::App& cli);

}  // namespace bf::app
