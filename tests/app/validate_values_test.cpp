// Values that would break a battle (a unit that never dies, a zero radius, a gravity of 1e30, a
// catalogue with nothing to play) are refused by validate and by the loader, with the file and
// the place in it. Each case edits one value in a copy of the shipped assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/listed_lines.h"
#include "app/asset_validator.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "../support/temp_folder.h"
#include "../support/test_name.h"

namespace {

namespace fs = std::filesystem;

// One value replaced (or added) in one shipped file. `value` is JSON text written as it stands, so numbers
// past what a double holds can be written too.
struct BadSetting {
  std::string name;
  std::string file;     // relative to the assets folder
  std::string pointer;  // where in the file
  std::string value;
  std::string expected;  // part of the one line that reports it
};

const std::string kKnight = "prefabs/Units/Knight.json";
const std::string kTroops = "prefabs/Level Setup.json";
const std::string kCatalogue = "resources/Level data.json";
const std::string kServices = "resources/KivSDK/Kiv SDK Setting.json";

const BadSetting kBadValues[] = {
    {"negative lives", kKnight, "/components/0/lives", "-5",
     "prefabs/Units/Knight.json: /components/0/lives: must be at least 1 and at most 1e+07 (got -5)"},
    {"no lives", kKnight, "/components/0/lives", "0", "prefabs/Units/Knight.json: /components/0/lives: must be at least 1"},
    {"absurd lives", kKnight, "/components/0/lives", "1e10",
     "prefabs/Units/Knight.json: /components/0/lives: must be at least 1 and at most 1e+07 (got 1e+10)"},
    {"summons too many for an int", "prefabs/Wizards/Summoner.json", "/components/1/childCount", "10000000000",
     "prefabs/Wizards/Summoner.json: /components/1/childCount: the integer 10000000000 is too large for this field"},
    {"summons beyond any integer", "prefabs/Wizards/Summoner.json", "/components/1/childCount", "-1e19",
     "prefabs/Wizards/Summoner.json: /components/1/childCount: the integer is too large"},
    {"fractional summons", "prefabs/Wizards/Summoner.json", "/components/1/childCount", "2.5",
     "prefabs/Wizards/Summoner.json: /components/1/childCount: expected an integer, got a number"},
    {"no attack delay", kKnight, "/components/0/attackDelay", "0",
     "prefabs/Units/Knight.json: /components/0/attackDelay: must be above 0 and at most 600 (got 0)"},
    {"negative attack delay", kKnight, "/components/0/attackDelay", "-1.4",
     "prefabs/Units/Knight.json: /components/0/attackDelay: must be above 0"},
    {"negative damage", kKnight, "/components/0/damage", "-22", "prefabs/Units/Knight.json: /components/0/damage: must be at least 0"},
    {"negative animation speed", kKnight, "/components/1/speed", "-1",
     "prefabs/Units/Knight.json: /components/1/speed: must be at least 0 and at most 100 (got -1)"},
    {"no walking speed", kKnight, "/components/2/speed", "0",
     "prefabs/Units/Knight.json: /components/2/speed: must be above 0 and at most 1000 (got 0)"},
    {"absurd walking speed", kKnight, "/components/2/speed", "5000",
     "prefabs/Units/Knight.json: /components/2/speed: must be above 0 and at most 1000 (got 5000)"},
    {"speed too big for a float", kKnight, "/components/2/speed", "1e39",
     "prefabs/Units/Knight.json: /components/2/speed: the number is beyond the range of a 32-bit float"},
    {"speed beyond a double", kKnight, "/components/2/speed", "1e400", "is beyond the range of a double"},
    {"zero agent radius", kKnight, "/components/2/radius", "0", "prefabs/Units/Knight.json: /components/2/radius: must be above 0"},
    {"absurd collider radius", kKnight, "/components/3/radius", "1e6",
     "prefabs/Units/Knight.json: /components/3/radius: must be above 0 and at most 1000 (got 1e+06)"},
    {"huge scale", kKnight, "/children/0/scale", "[1.25, 1e5, 1.25]",
     "prefabs/Units/Knight.json: /children/0/scale/1: must be in size at most 10000 (got 100000)"},
    {"huge uniform scale", kKnight, "/children/0/scale", "-2e4",
     "prefabs/Units/Knight.json: /children/0/scale: must be in size at most 10000 (got -20000)"},
    {"infinite scale", kKnight, "/children/0/scale", "[1, 1e999, 1]", "the number 1e999 is beyond the range of a double"},
    {"position too big for a float", kKnight, "/children/0/position", "[0, -1e39, 0]",
     "prefabs/Units/Knight.json: /children/0/position/1: the number is beyond the range of a 32-bit float"},
    {"zero blast radius", "prefabs/Units/Cannon.json", "/components/1/damageRadius", "0",
     "prefabs/Units/Cannon.json: /components/1/damageRadius: must be above 0"},
    {"negative launch speed", "prefabs/Units/Cannon.json", "/components/1/launchSpeed", "-24",
     "prefabs/Units/Cannon.json: /components/1/launchSpeed: must be above 0 and at most 1000 (got -24)"},
    {"zero spell radius", "prefabs/Wizards/Healer.json", "/components/1/radius", "0",
     "prefabs/Wizards/Healer.json: /components/1/radius: must be above 0"},
    {"weightless cannon ball", "prefabs/Projectiles/Cannon Ball.json", "/components/1/mass", "0",
     "prefabs/Projectiles/Cannon Ball.json: /components/1/mass: must be above 0"},
    {"troop of the enemy side", kTroops, "/children/0/components/7/troops/0/deployableTroops", "\"Enemies/Orc Warrior\"",
     "prefabs/Level Setup.json: /children/0/components/7/troops/0/deployableTroops: the unit template \"Enemies/Orc Warrior\" "
     "has no Player component on its root"},
    {"hero of the enemy side", kTroops, "/children/0/components/7/heros/3/deployableHero", "\"Enemies/Orc Brute\"",
     "prefabs/Level Setup.json: /children/0/components/7/heros/3/deployableHero: the unit template \"Enemies/Orc Brute\" "
     "has no Player component on its root"},
    {"enemy of the player side", kCatalogue, "/levels/2/units/1", "\"Units/Knight\"",
     "resources/Level data.json: /levels/2/units/1: the unit template \"Units/Knight\" has no Enemy component on its root"},
    {"coins too big for an int", kCatalogue, "/levels/0/playerCoins", "3000000000",
     "resources/Level data.json: /levels/0/playerCoins: the integer 3000000000 is too large for this field"},
    {"catalogue without levels", kCatalogue, "/levels", "[]",
     "resources/Level data.json: /levels: the catalogue holds no level; there is nothing to play"},
    {"privacy address of ftp", kServices, "/PrivacyPolicyURL", "\"ftp://bannerfield.example/privacy\"",
     "resources/KivSDK/Kiv SDK Setting.json: /PrivacyPolicyURL: must be an http:// or https:// address"},
    {"privacy address of a local file", kServices, "/PrivacyPolicyURL", "\"file:///etc/passwd\"",
     "resources/KivSDK/Kiv SDK Setting.json: /PrivacyPolicyURL: must be an http:// or https:// address"},
    {"privacy address of script", kServices, "/PrivacyPolicyURL", "\"javascript:alert(1)\"",
     "resources/KivSDK/Kiv SDK Setting.json: /PrivacyPolicyURL: must be an http:// or https:// address"},
    {"privacy address without a scheme", kServices, "/PrivacyPolicyURL", "\"bannerfield.example/privacy\"",
     "resources/KivSDK/Kiv SDK Setting.json: /PrivacyPolicyURL: must be an http:// or https:// address"},
    {"no gravity", "project.json", "/gravity", "0", "project.json: /gravity: must be in size above 0 and at most 1000 (got 0)"},
    {"absurd gravity", "project.json", "/gravity", "1e30", "project.json: /gravity: must be in size above 0 and at most 1000 (got 1e+30)"},
    {"gravity too big for a float", "project.json", "/gravity", "-1e39",
     "project.json: /gravity: the number is beyond the range of a 32-bit float"},
    {"infinite gravity", "project.json", "/gravity", "-1e400", "the number -1e400 is beyond the range of a double"},
    {"build without scenes", "project.json", "/scenes", "[]",
     "project.json: /scenes: the build lists no scene, so the game has nothing to start"},
};

void PrintTo(const BadSetting& c, std::ostream* os) { *os << c.name; }

bool AnyHolds(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// The shipped assets copied into a folder of the test's own, with one value of one file replaced.
class ShippedAssetsWithOneBadValue : public ::testing::TestWithParam<BadSetting> {
 protected:
  bftest::TempFolder copy{"bf_bad_value"};

  void SetUp() override {
    fs::copy(BF_SOURCE_ASSETS_DIR, copy.path(), fs::copy_options::recursive);
    const BadSetting& c = GetParam();
    std::ifstream in(copy.path() / c.file);
    ASSERT_TRUE(in) << c.file;
    nlohmann::json document = nlohmann::json::parse(in);
    const nlohmann::json::json_pointer at(c.pointer);
    // Replaced as text, so a value no parser would hand back (1e400) can be written.
    const std::string placeholder = "@@bad value@@";
    ASSERT_TRUE(document.contains(at.parent_pointer())) << c.file << " has nothing at " << at.parent_pointer();
    document[at] = placeholder;
    std::string text = document.dump(1);
    text.replace(text.find("\"" + placeholder + "\""), placeholder.size() + 2, c.value);
    copy.Write(c.file, text);
  }
};

TEST(ShippedAssetsCopy, HasNoErrorsBeforeAnyEdit) {
  bftest::TempFolder copy{"bf_bad_value"};
  fs::copy(BF_SOURCE_ASSETS_DIR, copy.path(), fs::copy_options::recursive);
  const auto report = bf::app::ValidateAssets(copy.path());
  EXPECT_TRUE(report.errors.empty()) << bftest::ListedLines(report.errors);
}

TEST_P(ShippedAssetsWithOneBadValue, ValidateNamesTheFileAndPlace) {
  bf::Debug::SetEcho(false);  // the template loader also logs a file it cannot parse
  const auto report = bf::app::ValidateAssets(copy.path());
  bf::Debug::SetEcho(true);
  EXPECT_TRUE(AnyHolds(report.errors, GetParam().expected)) << "expected \"" << GetParam().expected << "\" in\n"
                                                            << bftest::ListedLines(report.errors);
  // The value that breaks a number's text is reported at a line and column of the file.
  if (GetParam().expected.find("beyond the range of a double") != std::string::npos) {
    EXPECT_TRUE(AnyHolds(report.errors, GetParam().file + ":")) << bftest::ListedLines(report.errors);
  }
}

// The game reads the same files with the same readers: the project refuses to load, a data asset
// to be read, and a template to be copied, each with the line validate gives. An empty build list
// is no fault of the project file (tools and tests make projects without one): it is refused when
// the game is to load its first scene.
TEST_P(ShippedAssetsWithOneBadValue, TheLoaderRefusesTheSameValue) {
  const BadSetting& c = GetParam();
  const std::string expected = c.pointer == "/scenes" ? "" : c.expected;
  bf::Debug::SetEcho(false);
  bf::Debug::ClearRecent();
  bf::Engine engine;
  std::string refusal;
  try {
    auto db = std::make_unique<bf::AssetDatabase>(copy.path());
    bf::AssetDatabase& assets = *db;
    engine.AddSystem(std::move(db));
    if (c.file.rfind("resources/", 0) == 0) {
      const std::string name = fs::path(c.file.substr(10)).replace_extension().generic_string();
      assets.LoadAsset(name);
    } else if (c.file.rfind("prefabs/", 0) == 0) {
      const std::string name = fs::path(c.file.substr(8)).replace_extension().generic_string();
      auto prefab = assets.FindPrefab(name);
      if (prefab) {
        EXPECT_EQ(bf::Instantiate(*prefab), nullptr) << "a copy of \"" << name << "\" was made";
      }
      for (const auto& line : bf::Debug::RecentLines()) refusal += line + "\n";
    }
  } catch (const bf::AssetError& e) {
    refusal = e.what();
  }
  bf::Debug::SetEcho(true);
  if (expected.empty()) {
    EXPECT_EQ(refusal, "");
  } else {
    EXPECT_NE(refusal.find(expected), std::string::npos) << "expected \"" << expected << "\" in\n" << refusal;
  }
}

INSTANTIATE_TEST_SUITE_P(Validate, ShippedAssetsWithOneBadValue, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return bftest::TestName(info.param.name); });

}  // namespace
