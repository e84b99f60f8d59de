// Every input kept for a fuzz target, its seeds and the inputs that once broke it, fed through
// the same entry the fuzzer calls: a fault found once stays found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/test_name.h"
#include "entries/fuzz_entries.h"
#include "entries/live_game.h"
#include "platform/core/log.h"

namespace {
namespace fs = std::filesystem;

// The tests folder is found as a sibling of the assets folder: with assets at /src/assets, the
// target "driver" gives /src/tests/fuzz/driver.
fs::path InputsFolder(const std::string& target) {
  return fs::path(BF_SOURCE_ASSETS_DIR).parent_path() / "tests" / "fuzz" / target;
}

// A missing folder gives an empty list rather than an error. Sub-folders and dot files are left
// out, and the list is sorted because directory order is unspecified.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public ::testing::TestWithParam<std::string> {
 protected:
  // The live game is shared by all the targets, so it ends after the last of them rather than
  // after each test.
  static void TearDownTestSuite() { bf::fuzz::EndLiveGame(); }
  // Entries switch the log echo off, so it is put back for the tests that follow.
  void TearDown() override { bf::Debug::SetEcho(true); }
};

TEST_P(FuzzInputs, EveryKeptInputIsReadWithoutAFault) {
  const bf::fuzz::Target* target = bf::fuzz::FindTarget(GetParam());
  ASSERT_NE(target, nullptr);
  const auto seeds = FilesUnder(InputsFolder(GetParam()) / "corpus");
  // Seeds are required, but a target without a regressions folder passes.
  EXPECT_FALSE(seeds.empty()) << "a fuzz target starts from seeds made from the shipped files";
  auto inputs = seeds;
  for (const auto& file : FilesUnder(InputsFolder(GetParam()) / "regressions")) inputs.push_back(file);
  for (const auto& file : inputs) {
    SCOPED_TRACE(file.filename().string());
    // This catches exceptions only; an entry that calls abort() still ends the whole test process.
    EXPECT_NO_THROW(target->feed(ReadAll(file)));
  }
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const auto& target : bf::fuzz::Targets()) names.push_back(target.name);
  return names;
}

// The names come from Targets(), so a target added there is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return bftest::TestName(info.param); });

}  // namespace
