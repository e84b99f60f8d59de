#pragma once
// Reads every file of an assets folder through the loaders the game uses and lists every error,
// one line each: "file: /json/path: what is wrong" (malformed JSON: "file:line:column: ...").
#include <filesystem>
#include <string>
#include <vector>

namespace bf::app {

struct ValidationReport {
  std::vector<std::string> errors;  // in file order, each line once
  int scenes = 0;
  int templates = 0;
  int resources = 0;
  int setups = 0;  // sandbox setups under setups/
  int files() const { return 1 + scenes + templates + resources + setups; }  // project.json is the 1
};

// project.json, every scene of the build list and under scenes/, every template under
// prefabs/, every data asset under resources/, every sandbox setup under setups/.
ValidationReport ValidateAssets(const std::filesystem::path& root);

}  // namespace bf::app
