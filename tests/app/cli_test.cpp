// The bannerfield command line: help, version, bad arguments and runs that cannot start.
#include <gtest/gtest.h>

#include "../platform/store/store_fixture.h"
#include "run_binary.h"

namespace {

// The tests run bannerfield with fixed arguments, mostly from tables, and compare its exit code,
// output and error text. Three exit codes are told apart: 0 for version and help, 2 for arguments
// that are refused and 1 for a run that could not start. Joined only labels failures, so that the
// message tells which row of a table broke.
std::string Joined(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) out += a + " ";
  return out;
}

TEST(CommandLine, PrintsItsVersion) {
  const auto result = bftest::RunBannerfield({"--version"});
  EXPECT_EQ(result.exitCode, 0);
  // The whole output is compared, newline included, so a new version number has to be changed here
  // too.
  EXPECT_EQ(result.out, "bannerfield 0.1.0\n");
}

TEST(CommandLine, EveryCommandHasHelp) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> mentions;
  } cases[] = {
      {{"--help"}, {"validate", "drive", "--assets", "--data-dir", "--seed", "--size", "--scene", "--headless"}},
      {{"validate", "--help"}, {"--assets"}},
      {{"drive", "--help"}, {"--assets", "--data-dir", "--seed", "--size", "--scene", "--headless"}},
  };
  for (const auto& c : cases) {
    const auto result = bftest::RunBannerfield(c.args);
    EXPECT_EQ(result.exitCode, 0) << Joined(c.args);
    // Each word may stand anywhere in the help text, so its order and wording can change without
    // touching the table.
    for (const auto& word : c.mentions) EXPECT_NE(result.out.find(word), std::string::npos) << Joined(c.args) << word;
  }
}

// A bad argument: one line on standard error that names it, nothing else, a usage exit code.
TEST(CommandLine, ABadArgumentGetsOneLine) {
  // The second field is the part the message must quote: the option, as for --seed without a
  // value, or the refused text itself, as for 100x99999 or the unknown command fly.
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--nope"}, "--nope"},
      {{"--size", "12"}, "--size"},
      {{"--size", "0x100"}, "0x100"},
      {{"--size", "100x99999"}, "100x99999"},
      {{"--seed", "many"}, "--seed"},
      {{"--seed"}, "--seed"},
      {{"drive", "--size", "100x"}, "100x"},
      {{"drive", "--headless", "--frames"}, "--frames"},
      {{"validate", "--assets", "/no/such/folder"}, "/no/such/folder"},
      {{"validate", "extra"}, "extra"},
      {{"fly"}, "fly"},
  };
  for (const auto& c : cases) {
    const auto result = bftest::RunBannerfield(c.args);
    EXPECT_EQ(result.exitCode, 2) << Joined(c.args);
    EXPECT_TRUE(result.out.empty()) << Joined(c.args) << result.out;
    const auto lines = result.errLines();
    // This check has to be fatal because lines[0] is read next. It also ends the test, so the rows
    // after a failing one are not run.
    ASSERT_EQ(lines.size(), 1u) << Joined(c.args) << result.err;
    // With a start position of 0, rfind can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(lines[0].rfind("bannerfield: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
  }
}

// A run that cannot start says why in one line and exits 1, whatever the command.
TEST(CommandLine, ARunThatCannotStartSaysWhyInOneLine) {
  bftest::TempFolder folder;
  const std::string data = folder.path().string();
  // A plain file stands where a data folder is expected. Its one byte is read back at the end to
  // show that the refused runs left the file as it was.
  const std::string aFile = (folder.path() / "plain.txt").string();
  bftest::WriteBytes(aFile, "x");
  const std::string noAssets = (folder.path() / "empty").string();
  std::filesystem::create_directories(noAssets);
  // Projects whose build lists no scene, each with a scene that --scene could name.
  const std::string emptyBuild = (folder.path() / "empty build").string();
  const std::string noBuild = (folder.path() / "no build").string();
  // One project has an empty scene list and the other no scenes key at all; both must lead to the
  // same message.
  folder.Write("empty build/project.json", R"({"scenes": []})");
  folder.Write("no build/project.json", R"({"tags": ["Untagged"]})");
  for (const char* project : {"empty build", "no build"})
    folder.Write(std::string(project) + "/scenes/Field.json", R"({"objects": []})");
  const std::string nothingToStart = "project.json: /scenes: the build lists no scene, so the game has nothing to start";
  // The two rows that expect a window error leave out --headless and rely on the video driver set
  // below. The Field rows show that --scene does not make up for a build without scenes, even
  // though the scene's file exists.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--data-dir", data}, "cannot open a window"},
      {{"drive", "--data-dir", data}, "cannot open a window"},
      {{"--headless", "--data-dir", aFile}, aFile},
      {{"drive", "--headless", "--data-dir", aFile}, aFile},
      {{"drive", "--headless", "--data-dir", data, "--scene", "Nowhere"}, "Nowhere"},
      {{"drive", "--headless", "--data-dir", data, "--assets", noAssets}, "project.json"},
      {{"--headless", "--data-dir", data, "--assets", emptyBuild}, nothingToStart},
      {{"drive", "--headless", "--data-dir", data, "--assets", emptyBuild}, nothingToStart},
      {{"drive", "--headless", "--data-dir", data, "--assets", emptyBuild, "--scene", "Field"}, nothingToStart},
      {{"drive", "--headless", "--data-dir", data, "--assets", noBuild, "--scene", "Field"}, nothingToStart},
  };
  // No video driver of that name: a window cannot open, even on a desktop with a display.
  const bftest::ScopedEnv noVideo("SDL_VIDEODRIVER", "bf-no-such-driver");
  for (const auto& c : cases) {
    // A drive run that started after all would find a quit command on its input, and the checks
    // below would then report the row.
    const auto result = bftest::RunBannerfield(c.args, "{\"op\":\"quit\"}\n");
    EXPECT_EQ(result.exitCode, 1) << Joined(c.args);
    EXPECT_TRUE(result.out.empty()) << Joined(c.args) << result.out;
    const auto lines = result.errLines();
    ASSERT_EQ(lines.size(), 1u) << Joined(c.args) << result.err;
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
  }
  EXPECT_EQ(bftest::ReadBytes(aFile), "x");
}

}  // namespace
