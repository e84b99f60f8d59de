/*
 * Turns the command line into one run and its exit code. Commands are kept in a registry by name;
 * RunCommandLine gives each a subcommand, whose setup returns the function to run later. Parsing
 * then decides which function is called, with play as the fallback. Commands must be registered
 * before RunCommandLine reads the registry.
 */
#include "app/cli.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "app/command.h"
#include "app/play_command.h"

namespace bf::app {
namespace {

std::map<std::string, Command>& Registry() {
  // Being local to the function, the map is built on first use, so commands may register even
  // during static initialisation.
  static std::map<std::string, Command> commands;
  return commands;
}

// CLI11's messages may run over several lines; a bad argument gets exactly one.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void RegisterCommand(Command command) {
  // The name is copied first because the command is moved from on the next line; registering a
  // name again replaces the earlier command.
  const std::string name = command.name;
  Registry()[name] = std::move(command);
}

std::vector<Command> Commands() {
  std::vector<Command> out;
  for (const auto& [name, command] : Registry()) out.push_back(command);
  return out;
}

void PrintError(const std::string& what) { std::cerr << "bannerfield: " << OneLine(what) << std::endl; }

}  // namespace bf::app

namespace bf {

int RunCommandLine(int argc, char** argv) {
  CLI::App cli{"Bannerfield: deploy an army on the placement grid and watch the battle. "
               "Without a command, plays the game.",
               "bannerfield"};
  cli.set_version_flag("--version", "bannerfield 0.1.0", "Print the version and exit");
  cli.require_subcommand(0, 1);
  const app::CommandRun play = app::SetUpPlay(cli);

  std::vector<std::pair<CLI::App*, app::CommandRun>> commands;
  for (const auto& command : app::Commands()) {
    CLI::App* sub = cli.add_subcommand(command.name, command.summary);
    commands.emplace_back(sub, command.setup(*sub));
  }

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CLI11 reports help and version requests as exceptions; exit prints the text and returns the
    // code.
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string help = "bannerfield --help";
    // Points the hint at the subcommand's own help if parsing got that far.
    for (const auto& [sub, run] : commands)
      if (sub->parsed()) help = "bannerfield " + sub->get_name() + " --help";
    app::PrintError(std::string(e.what()) + " (see " + help + ")");
    return app::kExitUsage;
  }

  app::CommandRun chosen = play;
  for (const auto& [sub, run] : commands)
    if (sub->parsed()) chosen = run;
  try {
    return chosen();
  } catch (const std::exception& e) {
    // A failure nothing inside could handle (the saved settings became unwritable, say) ends
    // the run with one line rather than an abort.
    app::PrintError(e.what());
    return app::kExitFailure;
  }
}

}  // namespace bf
