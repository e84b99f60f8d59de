#pragma once
// Holds an assets folder's manifest against the folder on disk, so a manifest the build did not
// remake after the assets changed is caught before it ships.
#include <string>
#include <vector>

namespace bf {
class AssetFiles;
}

namespace bf::app {

// One line for each file the manifest lists but the folder lacks, and for each file the folder
// holds but the manifest leaves out; empty when they agree, or when the folder has no manifest.
std::vector<std::string> CheckManifest(const AssetFiles& files);

}  // namespace bf::app
