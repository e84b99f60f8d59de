#pragma once
// Setups saved by name in the user-data folder, beside the saved settings: <folder>/setups/<name>.json.
// A name is a plain word of letters, digits, spaces, '-' and '_' (at most 40, starting with a
// letter or digit), so no name can reach outside that folder or hide as a dot file.
#include <filesystem>
#include <string>
#include <vector>

#include "army/sandbox/sandbox_setup.h"

namespace setup_files {

bool IsSafeName(const std::string& name);

// The folder setups go in, or empty when the saved settings live in memory only.
std::filesystem::path Folder();

// "" when saved, else why not. The file is written whole beside the old one and then put in its
// place, so a failed save leaves the old file as it was.
std::string Save(const SandboxSetup& setup, const std::string& name);
// Reads the setup saved under `name`; false with every error (naming the file and JSON path).
bool Load(const std::string& name, const SandboxRules& rules, const bf::AssetDatabase* assets, SandboxSetup& out,
          std::vector<std::string>& errors);
bool Exists(const std::string& name);

}  // namespace setup_files
