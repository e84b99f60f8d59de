// validate holds a packaged folder's manifest against the folder: a file added or removed since
// the manifest was made is one line each, naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../support/temp_folder.h"
#include "run_binary.h"

namespace {
namespace fs = std::filesystem;

TEST(ManifestCheck, AStaleManifestFailsValidationNamingEachFile) {
  bftest::TempFolder copy;
  const fs::path assets = copy.path() / "assets";
  fs::copy(fs::path(BF_TEST_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
  auto sound = bftest::RunBannerfield({"validate", "--assets", assets.string()});
  ASSERT_EQ(sound.exitCode, 0) << sound.out;

  fs::remove(assets / "setups" / "Skirmish 1k.json");
  copy.Write("assets/scenes/Added.json", R"({"objects": []})");
  const auto stale = bftest::RunBannerfield({"validate", "--assets", assets.string()});
  EXPECT_EQ(stale.exitCode, 1);
  const auto lines = stale.outLines();
  for (const std::string expected :
       {"manifest.txt: lists \"setups/Skirmish 1k.json\", but the assets folder has no such file",
        "manifest.txt: does not list \"scenes/Added.json\", which the assets folder holds (the manifest is stale: "
        "building remakes it)"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\nin:\n" << stale.out;
  // The game sees the folder as its manifest tells: the added scene is not there, the removed
  // setup is, and reading it says which file is lost.
  EXPECT_EQ(stale.out.find("scenes/Added.json: "), std::string::npos) << stale.out;
  EXPECT_NE(stale.out.find("setups/Skirmish 1k.json: listed in the assets manifest but cannot be read"), std::string::npos)
      << stale.out;
}

}  // namespace
