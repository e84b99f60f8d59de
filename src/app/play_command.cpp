#include "app/play_command.h"

#include <csignal>
#include <memory>

#include "app/common_options.h"
#include "app/window_loop.h"

namespace bf::app {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// Headless play has no player to close a window: it runs until the game quits or the process is
// asked to stop, and then closes the saved settings properly.
int RunHeadless(GameRun& run) {
  stopRequested = 0;
  auto previousInt = std::signal(SIGINT, RequestStop);
  auto previousTerm = std::signal(SIGTERM, RequestStop);
  while (!stopRequested && !run.engine().quitRequested()) run.StepFrame();
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return 0;
}

}  // namespace

CommandRun SetUpPlay(CLI::App& cli) {
  auto options = std::make_shared<GameOptions>();
  AddGameOptions(cli, *options);
  return [options]() -> int {
    std::string error;
    auto run = GameRun::Start(*options, error);
    if (!run) {
      PrintError(error);
      return kExitFailure;
    }
    return options->headless ? RunHeadless(*run) : RunInWindow(*run, {});
  };
}

}  // namespace bf::app
