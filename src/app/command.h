#pragma once
// The subcommands of the bannerfield binary. Each lives in its own file and registers itself:
//
//   static const bf::app::CommandRegistration kValidate({"validate", "Check every asset file",
//       [](CLI::App& cli) -> bf::app::CommandRun { ...declare options...; return [..] { return 0; }; }});
//
// `setup` declares the command's options on its CLI11 subcommand and returns what runs it once
// the whole command line has been parsed; the returned function gives the process exit code.
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace bf::app {

using CommandRun = std::function<int()>;

struct Command {
  std::string name;
  std::string summary;  // one line for --help
  std::function<CommandRun(CLI::App& cli)> setup;
};

void RegisterCommand(Command command);
// Every registered command, by name.
std::vector<Command> Commands();

struct CommandRegistration {
  explicit CommandRegistration(Command command) { RegisterCommand(std::move(command)); }
};

// Exit codes: a command that could not do its job, and a command line that makes no sense.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Prints "bannerfield: <what>" as one line on standard error.
void PrintError(const std::string& what);

}  // namespace bf::app
