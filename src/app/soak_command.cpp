// bannerfield soak: whole sessions played by themselves, the saved counters checked after every level.
#include <chrono>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/command.h"
#include "app/common_options.h"
#include "app/soak.h"
#include "platform/core/log.h"

namespace bf::app {
namespace {

// Standard output carries only the final JSON line, while progress goes to standard error, so a
// script can parse the result directly.
int Soak(const soak::Options& options, bool quiet) {
  // Every level's battle logs a great deal; the soak's own lines are what matter.
  Debug::SetEcho(false);
  // A steady clock never jumps when the system time is changed, and each call of `seconds`
  // measures afresh from this point.
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  soak::Result result;
  std::string error;
  const bool ran = soak::Run(options, result, error, [&](const soak::Result& so_far) {
    if (!quiet)
      std::cerr << "level " << so_far.levels << " of " << options.levels << " played (" << so_far.visits
                << " battle scene visits, " << so_far.frames << " frames, " << seconds() << " s)\n";
  });
  // Restored before the outcome is looked at, so the failure returns below leave the echo on too.
  Debug::SetEcho(true);
  // A run that could not be carried out prints no JSON line; a broken rule is a completed run and
  // still gets one.
  if (!ran) {
    PrintError(error);
    return kExitFailure;
  }
  nlohmann::json line{{"levels", result.levels}, {"sessions", result.sessions}, {"visits", result.visits}, {"commands", result.commands},
                      {"frames", result.frames}, {"seconds", seconds()}, {"seed", options.seed},
                      {"ok", result.broken.empty()}};
  // The key is present only after a broken rule, when "ok" is false.
  if (!result.broken.empty()) line["broken"] = result.broken;
  std::cout << line.dump() << std::endl;
  if (!result.broken.empty()) {
    PrintError("a rule broke " + result.broken);
    return kExitFailure;
  }
  return 0;
}

const CommandRegistration kSoak(
    {"soak", "Play whole sessions headless with random but legal input, checking the saved counters after every level",
     [](CLI::App& cli) -> CommandRun {
       // The parser fills these through references after this function has returned, so they live
       // on the heap and the returned command shares ownership of them.
       auto options = std::make_shared<soak::Options>();
       auto quiet = std::make_shared<bool>(false);
       AddAssetsOption(cli, options->assets);
       // Zero and negative counts are turned down while parsing.
       cli.add_option("--levels", options->levels, "Levels to play to their end")
           ->check(CLI::PositiveNumber);
       cli.add_option("--seed", options->seed, "Seed of the random player and of the game");
       cli.add_option("--data-dir", options->dataDir,
                      "Keep the saved settings there (default: a throwaway folder, removed at the end)");
       cli.add_flag("--quiet", *quiet, "No progress line per level");
       return [options, quiet] { return Soak(*options, *quiet); };
     }});

}  // namespace
}  // namespace bf::app
