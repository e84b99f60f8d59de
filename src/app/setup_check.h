#pragma once
// Reads a sandbox setup file of an assets folder against the sandbox rules of that folder.
#include <string>
#include <vector>

namespace bf {
class AssetDatabase;
}

namespace bf::app {

// Every error of the file at `relativePath` below the assets root, each naming the file and the
// JSON path; empty when it is sound.
std::vector<std::string> CheckSetup(AssetDatabase& db, const std::string& relativePath);

}  // namespace bf::app
