// The build stages the assets beside the executable as a package carries them: every file of the
// source tree's assets/, and a manifest listing exactly those files. A manifest out of step with
// the folder fails here, so it cannot ship stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const fs::path kSource = BF_SOURCE_ASSETS_DIR;
const fs::path kStaged = fs::path(BF_TEST_BINARY_DIR) / "assets";

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every regular file below the folder, by relative path, sorted byte by byte as the manifest is.
std::vector<std::string> Walk(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(StagedAssets, TheManifestListsExactlyTheSourceAssetsFolder) {
  ASSERT_TRUE(fs::is_regular_file(kStaged / "manifest.txt")) << "the build stages no manifest in " << kStaged;
  const std::string manifest = Contents(kStaged / "manifest.txt");
  ASSERT_FALSE(manifest.empty());
  EXPECT_EQ(manifest.back(), '\n');
  EXPECT_EQ(Lines(manifest), Walk(kSource));
}

TEST(StagedAssets, EveryStagedFileIsTheSourceFile) {
  std::vector<std::string> staged = Walk(kStaged);
  staged.erase(std::remove(staged.begin(), staged.end(), "manifest.txt"), staged.end());
  ASSERT_EQ(staged, Walk(kSource));
  for (const auto& name : staged) EXPECT_EQ(Contents(kStaged / name), Contents(kSource / name)) << name;
}

}  // namespace
