// bannerfield simulate: one battle of a catalogue level, headless, printed as one JSON line.
#include <iostream>
#include <memory>

#include "app/command.h"
#include "app/common_options.h"
#include "app/simulate.h"
#include "platform/core/log.h"

namespace bf::app {
namespace {

struct SimulateArguments {
  simulate::Options options;
  std::vector<std::string> places;
  int hero = -1;
  std::string dataDir;
};

int Simulate(SimulateArguments& args) {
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
  // The battle's own log lines (every blast names what it hit) would drown the result.
  Debug::SetEcho(false);
  simulate::Result result;
  std::string error;
  const bool ran = simulate::Run(args.options, result, error);
  Debug::SetEcho(true);
  if (!ran) {
    PrintError(error);
    return kExitUsage;
  }
  std::cout << result.ToJson() << std::endl;
  return 0;
}

const CommandRegistration kSimulate(
    {"simulate", "Fight one battle of a catalogue level headless and print the outcome as one JSON line",
     [](CLI::App& cli) -> CommandRun {
       auto args = std::make_shared<SimulateArguments>();
       AddAssetsOption(cli, args->options.assets);
       cli.add_option("--level", args->options.level, "Catalogue level to fight, from 0")->required();
       cli.add_option("--place", args->places,
                      "Troop type TROOP on troop cell (I, J), as TROOP@I,J; repeatable");
       cli.add_option("--hero", args->hero, "Hero cell K that takes the saved hero")
           ->check(CLI::NonNegativeNumber);
       cli.add_option("--seed", args->options.seed, "Seed of the random source");
       cli.add_option("--max-seconds", args->options.maxSeconds,
                      "Game seconds after which the battle is called off")
           ->check(CLI::PositiveNumber);
       cli.add_flag("--unlock-all", args->options.unlockAll,
                    "Place any troop type, also those the unit bar still locks at this level");
       cli.add_option("--data-dir", args->dataDir,
                      "Folder of the saved settings; without it nothing is saved");
       return [args] { return Simulate(*args); };
     }});

}  // namespace
}  // namespace bf::app
