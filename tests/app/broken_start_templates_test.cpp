// A splash or privacy template that cannot be made (here: it holds a component type no build
// knows) does not stop the game: it starts, says which template and why on its log, and goes on
// without that screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/temp_folder.h"
#include "../support/test_name.h"
#include "run_binary.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each case damages a temporary copy of the assets and then plays the start of the game on it.
// SetUp adds an unknown component to the prefabs the case names; the test body sends a four-line
// script to a headless run and compares its log and replies with the case. Both cases share the
// script and the checks on the first reply, and reachesTheMenu picks what the later replies must
// show.
struct BrokenStartTemplate {
  std::string name;
  std::vector<std::string> templates;  // under prefabs/, both orientations
  std::vector<std::string> logged;     // parts of the lines on the log
  bool reachesTheMenu;                 // once the start policy is accepted
};

// The logged parts leave out the words Portrait and Landscape, so a case holds whichever of its
// two templates the game tries to make.
const BrokenStartTemplate kCases[] = {
    {"splash",
     {"KivSDK/Splash Portrait", "KivSDK/Splash Landscape"},
     {".json: /components/3/type: unknown component type \"NoSuchPart\"", "KivSDK: the splash template \"KivSDK/Splash ",
      "\" cannot be made; the first load runs without a splash"},
     true},
    {"start privacy dialog",
     {"KivSDK/Privacy Start Portrait", "KivSDK/Privacy Start Landscape"},
     {".json: /components/3/type: unknown component type \"NoSuchPart\"",
      "KivSDK: the privacy dialog template \"KivSDK/Privacy Start ", "\" cannot be made; no privacy dialog is shown"},
     false},
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the same
// namespace as the struct. Failures then show the case's name.
void PrintTo(const BrokenStartTemplate& c, std::ostream* os) { *os << c.name; }

class BrokenStartTemplates : public ::testing::TestWithParam<BrokenStartTemplate> {
 protected:
  // GoogleTest builds a new fixture for each test, so one case never sees the prefabs damaged for
  // another.
  bftest::TempFolder assets{"bf_start_assets"};
  bftest::TempFolder data{"bf_start_data"};

  void SetUp() override {
    fs::copy(BF_SOURCE_ASSETS_DIR, assets.path(), fs::copy_options::recursive);
    for (const auto& name : GetParam().templates) {
      const std::string file = "prefabs/" + name + ".json";
      std::ifstream in(assets.path() / file);
      // A fatal failure in SetUp makes GoogleTest skip the test body, so the game is not started
      // on half-prepared assets.
      ASSERT_TRUE(in) << file;
      json prefab = json::parse(in);
      // Three components take the indexes 0 to 2, so the one appended below lands at 3, the index
      // in the expected /components/3/type.
      ASSERT_EQ(prefab["components"].size(), 3u) << file << ": the expected place of the error moved";
      prefab["components"].push_back({{"type", "NoSuchPart"}});
      assets.Write(file, prefab.dump(1));
    }
  }
};

TEST_P(BrokenStartTemplates, TheGameStartsAndNamesTheTemplateOnItsLog) {
  // One command a line and one reply a line: replies[0] answers the state command, replies[2] the
  // press and replies[3] the waitFor.
  const std::string script = R"({"op":"state"})" "\n"
                             R"({"op":"wait","seconds":3})" "\n"
                             R"({"op":"press","action":"StartPrivacyPolicy.AcceptStartPolicy"})" "\n"
                             R"({"op":"waitFor","until":"scene:Menu","timeout":5})" "\n";
  const auto result = bftest::RunBannerfield(
      {"drive", "--headless", "--assets", assets.path().string(), "--data-dir", data.path().string()}, script);
  // The exit code is 0 in both cases, even where the press is answered with ok false.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto replies = result.outLines();
  ASSERT_EQ(replies.size(), 4u) << result.out << result.err;
  const json first = json::parse(replies[0]);
  EXPECT_EQ(first["ok"], true);
  EXPECT_EQ(first["scene"], "Kiv_SplashScreen");
  for (const auto& part : GetParam().logged) EXPECT_NE(result.err.find(part), std::string::npos) << part << "\n" << result.err;

  const json atTheEnd = json::parse(replies[3]);
  if (GetParam().reachesTheMenu) {
    EXPECT_EQ(atTheEnd["ok"], true) << replies[3];
    EXPECT_EQ(atTheEnd["scene"], "Menu") << replies[3];
  } else {
    EXPECT_EQ(json::parse(replies[2])["ok"], false) << "there is no dialog to accept: " << replies[2];
  }
}

// GoogleTest does not accept spaces in a test name, and a case name such as "start privacy dialog"
// has them, so it goes through TestName first.
INSTANTIATE_TEST_SUITE_P(Start, BrokenStartTemplates, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return bftest::TestName(info.param.name); });

}  // namespace
