// bannerfield drive: the game under JSON commands on standard input.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/command.h"
#include "app/common_options.h"
#include "app/driver/driver_loop.h"
#include "app/driver/windowed_driver.h"

namespace bf::app {
namespace {

// Replies own standard output: anything else the game prints there (a stray printf of a library)
// goes to standard error instead, so every line a script reads is a reply.
std::FILE* TakeStandardOutputForReplies() {
  // Text already buffered must leave through the original output; after the redirection it would
  // come out on standard error.
  std::fflush(stdout);
  // The copy keeps the original output reachable once descriptor 1 is pointed at standard error.
  const int replyFd = ::dup(STDOUT_FILENO);
  if (replyFd < 0) return stdout;
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  std::FILE* replies = ::fdopen(replyFd, "w");
  return replies ? replies : stdout;
}

int Drive(const GameOptions& options) {
  // Taken before the game starts, so what start-up prints cannot land among the replies.
  std::FILE* replies = TakeStandardOutputForReplies();
  std::string error;
  auto run = GameRun::Start(options, error);
  if (!run) {
    PrintError(error);
    return kExitFailure;
  }
  // The session works on the run, so it is declared after it and destroyed before it.
  driver::Session session(*run);
  if (!options.headless) {
    // The window path is given the raw input descriptor, while the headless path below reads
    // std::cin and blocks until a line arrives. Only the window path supplies its own exit code; a
    // headless session that started ends with 0.
    const int code = driver::RunDriverInWindow(*run, session, STDIN_FILENO, replies);
    std::fflush(replies);
    return code;
  }
  driver::RunDriver(session, std::cin, replies);
  std::fflush(replies);
  return 0;
}

const CommandRegistration kDrive({"drive",
                                  "Play the game under JSON commands: one per line on standard input, one reply per "
                                  "line on standard output",
                                  [](CLI::App& cli) -> CommandRun {
                                    // CLI11 writes into these options after this function has
                                    // returned, and Drive reads them later still. The shared
                                    // pointer held by the returned function keeps them alive for
                                    // both.
                                    auto options = std::make_shared<GameOptions>();
                                    AddGameOptions(cli, *options);
                                    cli.add_option("--screenshot-dir", options->screenshotDirs,
                                                   "A folder that screenshots may also be written to, by any path "
                                                   "(besides the current folder and the data folder); repeatable")
                                        ->type_name("DIR")
                                        ->check(CLI::ExistingDirectory);
                                    std::string ops, conditions;
                                    // The names are read when the command is set up, so --help
                                    // lists whatever has been registered by then.
                                    for (const auto& op : driver::CommandNames()) ops += " " + op;
                                    for (const auto& c : driver::ConditionNames()) conditions += " " + c;
                                    cli.footer("\nCommands, for example {\"op\":\"wait\",\"seconds\":2}:" + ops +
                                               "\nConditions of waitFor's \"until\":" + conditions);
                                    return [options] { return Drive(*options); };
                                  }});

}  // namespace
}  // namespace bf::app
