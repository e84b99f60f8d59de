#pragma once
// Options that several commands share, declared the same way everywhere.
#include <CLI/CLI.hpp>
#include <filesystem>

#include "app/launch.h"

namespace bf::app {

// The assets folder used when none is given: "assets" beside the executable, else the source
// tree's assets folder that this build was made from.
std::filesystem::path DefaultAssetsFolder();

// --assets DIR; `assets` holds DefaultAssetsFolder() until the option is given.
void AddAssetsOption(CLI::App& cli, std::filesystem::path& assets);

// --assets, --data-dir, --seed, --size WxH, --scene and --headless.
void AddGameOptions(CLI::App& cli, GameOptions& options);

}  // namespace bf::app
