// bannerfield simulate: one battle of a catalogue level, headless, printed as one JSON line.
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/command.h"
#include "app/common_options.h"
#include "app/simulate.h"
#include "app/simulate_setup.h"
#include "platform/core/log.h"

namespace bf::app {
namespace {

struct SimulateArguments {
  simulate::Options options;
  std::vector<std::string> places;
  int hero = -1;
  std::string dataDir;
  std::string setup;
  bool levelGiven = false;
  bool seedGiven = false;
};

// The option's text checked before it becomes a float, so that "nan", "inf" or 1e39 get the same
// one line as 0 does.
std::string SecondsProblem(const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) return "expected a number of seconds, got \"" + text + "\"";
  return simulate::MaxSecondsProblem(seconds);
}

// Fights with the battle's own log lines off (every blast names what it hit, which would drown
// the result) and prints the result's line, or the one line saying what is wrong.
template <class Result, class Fight>
int RunQuietlyAndPrint(Fight&& fight) {
  Debug::SetEcho(false);
  Result result;
  std::string error;
  const bool ran = fight(result, error);
  Debug::SetEcho(true);
  if (!ran) {
    PrintError(error);
    return kExitUsage;
  }
  std::cout << result.ToJson() << std::endl;
  return 0;
}

// A sandbox setup instead of a catalogue level: the battle's outcome and what it cost.
int SimulateSetup(SimulateArguments& args) {
  if (args.levelGiven || !args.places.empty() || args.hero >= 0) {
    PrintError("--setup fights the setup's own armies: leave out --level, --place and --hero");
    return kExitUsage;
  }
  simulate::SetupOptions options;
  options.file = args.setup;
  options.assets = args.options.assets;
  options.maxSeconds = args.options.maxSeconds;
  if (args.seedGiven) options.seed = args.options.seed;
  return RunQuietlyAndPrint<simulate::SetupResult>([&](simulate::SetupResult& result, std::string& error) {
    return simulate::RunSetup(options, result, error);
  });
}

int Simulate(SimulateArguments& args) {
  if (!args.setup.empty()) return SimulateSetup(args);
  if (!args.levelGiven) {
    PrintError("--level or --setup is required");
    return kExitUsage;
  }
  for (const std::string& text : args.places) {
    simulate::Placement placement;
    std::string error;
    if (!simulate::ParsePlacement(text, placement, error)) {
      PrintError(error);
      return kExitUsage;
    }
    args.options.placements.push_back(placement);
  }
  if (args.hero >= 0) args.options.heroCell = args.hero;
  args.options.dataDir = args.dataDir;
  return RunQuietlyAndPrint<simulate::Result>([&](simulate::Result& result, std::string& error) {
    return simulate::Run(args.options, result, error);
  });
}

const CommandRegistration kSimulate(
    {"simulate", "Fight one battle of a catalogue level or a sandbox setup headless and print the outcome as one JSON line",
     [](CLI::App& cli) -> CommandRun {
       auto args = std::make_shared<SimulateArguments>();
       AddAssetsOption(cli, args->options.assets);
       cli.add_option_function<int>(
           "--level", [args](const int& level) {
             args->options.level = level;
             args->levelGiven = true;
           },
           "Catalogue level to fight, from 0");
       cli.add_option("--setup", args->setup, "Sandbox setup file to fight instead of a level");
       cli.add_option("--place", args->places,
                      "Troop type TROOP on troop cell (I, J), as TROOP@I,J; repeatable");
       cli.add_option("--hero", args->hero, "Hero cell K that takes the saved hero")
           ->check(CLI::NonNegativeNumber);
       cli.add_option_function<uint64_t>(
           "--seed", [args](const uint64_t& seed) {
             args->options.seed = seed;
             args->seedGiven = true;
           },
           "Seed of the random source (with --setup: instead of the setup's own)");
       cli.add_option("--max-seconds", args->options.maxSeconds,
                      "Game seconds after which the battle is called off")
           ->type_name("SECONDS")
           ->check(CLI::Validator(SecondsProblem, "SECONDS"));
       cli.add_flag("--unlock-all", args->options.unlockAll,
                    "Place any troop type, also those the unit bar still locks at this level");
       cli.add_option("--data-dir", args->dataDir,
                      "Folder of the saved settings; without it nothing is saved");
       return [args] { return Simulate(*args); };
     }});

}  // namespace
}  // namespace bf::app
