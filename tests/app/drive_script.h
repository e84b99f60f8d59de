#pragma once
// Plays one of the project's driver scripts (scripts/drive/NAME) on a headless 1080 × 1920 game
// whose settings live in `dataDir`, and returns every reply, parsed. A script that cannot be
// read, a run that fails, a line that is not JSON and a reply that is not ok are test failures;
// the replies come back empty when there is nothing to look at.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bftest {

std::vector<nlohmann::json> PlayDriveScript(const std::string& name, const std::filesystem::path& dataDir);

}  // namespace bftest
