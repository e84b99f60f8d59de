/*
 * Reads the named script, feeds it to a headless drive run and parses each output line as one JSON
 * reply. An unreadable script, a non-zero exit code or a line that is not JSON gives an empty
 * list, even if earlier lines were parsed. Replies that are not ok are still returned, so callers
 * should check the size before indexing.
 */
#include "drive_script.h"

#include <gtest/gtest.h>

#include "run_binary.h"

namespace bftest {

std::vector<nlohmann::json> PlayDriveScript(const std::string& name, const std::filesystem::path& dataDir) {
  const std::string script = ReadDriveScript(name);
  // An empty script counts as unreadable too.
  if (script.empty()) {
    ADD_FAILURE() << "scripts/drive/" << name << " cannot be read";
    return {};
  }
  const auto run = RunBannerfield({"drive", "--headless", "--data-dir", dataDir.string(), "--size", "1080x1920"}, script);
  if (run.exitCode != 0) {
    ADD_FAILURE() << name << " ended with " << run.exitCode << ":\n" << run.err;
    return {};
  }
  std::vector<nlohmann::json> replies;
  for (const auto& line : run.outLines()) {
    try {
      replies.push_back(nlohmann::json::parse(line));
    } catch (const nlohmann::json::parse_error&) {
      ADD_FAILURE() << name << ": not a JSON reply: " << line;
      return {};
    }
  }
  for (size_t i = 0; i < replies.size(); ++i)
    EXPECT_TRUE(replies[i].value("ok", false)) << name << ", reply " << i << ": " << replies[i].dump();
  return replies;
}

}  // namespace bftest
