// bannerfield validate: every error of every asset file, with file and JSON path.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/listed_lines.h"
#include "../platform/assets/asset_fixture.h"
#include "app/asset_validator.h"
#include "platform/assets/prefab.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "run_binary.h"

namespace {

// An element of a data asset's list, there to give a record its own check.
struct ValidateEntry {
  int size = 0;
};

struct ValidateBook : bf::DataAsset {
  std::vector<ValidateEntry> entries;
};

// A component with one field of each kind the cases break: a plain integer, a path to an object in
// the scene, the name of a template and the name of a data asset.
struct ValidateProbe : bf::Component {
  int count = 0;
  bf::Handle<bf::GameObject> target;
  bf::PrefabRef spawn;
  bf::AssetRef<ValidateBook> book;
};

}  // namespace

BF_RECORD_CODEC(ValidateEntry);
// Once registered, these types can be named in the asset files the tests write, just like the
// engine's own.
BF_RECORD(ValidateEntry) {
  t.field("size", &ValidateEntry::size);
  // The check is handed the path of its own record and adds the field to it, so the second entry's
  // error is reported at /entries/1/size.
  t.check([](const ValidateEntry& e, bf::LoadContext& ctx, const std::string& path) {
    if (e.size < 0) ctx.Error(path + "/size", "must not be negative");
  });
}
BF_ASSET(ValidateBook) { t.field("entries", &ValidateBook::entries); }
BF_COMPONENT(ValidateProbe) {
  t.field("count", &ValidateProbe::count)
      .field("target", &ValidateProbe::target)
      .field("spawn", &ValidateProbe::spawn)
      .field("book", &ValidateProbe::book);
}

namespace {

namespace fs = std::filesystem;

// Files written over a small sound assets folder, and the error lines expected, in order (each
// expected text must be part of its line).
struct BrokenCase {
  // Used unchanged as the test's name, so only letters, digits and underscores will do.
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;  // relative path → contents; "" deletes
  // One text for each error, in the order of the report; an error that is not listed here fails
  // the case.
  std::vector<std::string> expected;
};

const BrokenCase kBroken[] = {
    {"MalformedJson",
     {{"scenes/First.json", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}"}},
     {"scenes/First.json:2:16: malformed JSON"}},
    {"UnknownComponentType",
     {{"scenes/First.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"}},
     {"scenes/First.json: /objects/0/components/0/type: unknown component type \"Nope\""}},
    {"UnknownField",
     {{"scenes/First.json", R"({"objects": [{"name": "A", "components": [{"type": "ValidateProbe", "colour": 1}]}]})"}},
     {"scenes/First.json: /objects/0/components/0/colour: unknown field \"colour\""}},
    {"WrongType",
     {{"scenes/First.json", R"({"objects": [{"name": "A", "components": [{"type": "ValidateProbe", "count": "many"}]}]})"}},
     {"scenes/First.json: /objects/0/components/0/count: expected an integer"}},
    {"DanglingObjectReference",
     {{"scenes/First.json",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "ValidateProbe", "target": "A/C"}]}]}]})"}},
     {"scenes/First.json: /objects/0/children/0/components/0/target: no object at \"A/C\""}},
    {"DanglingTemplateField",
     {{"scenes/First.json", R"({"objects": [{"name": "A", "components": [{"type": "ValidateProbe", "spawn": "Ghost"}]}]})"}},
     {"scenes/First.json: /objects/0/components/0/spawn: no template named \"Ghost\""}},
    {"DanglingPlacedTemplate",
     {{"scenes/Second.json", R"({"objects": [{"prefab": "Ghost"}]})"}},
     {"scenes/Second.json: /objects/0/prefab: no template named \"Ghost\""}},
    {"DanglingAssetReference",
     {{"scenes/First.json", R"({"objects": [{"name": "A", "components": [{"type": "ValidateProbe", "book": "Lost"}]}]})"}},
     {"scenes/First.json: /objects/0/components/0/book: cannot load asset \"Lost\""}},
    {"FailedRecordCheck",
     {{"resources/Book.json", R"({"type": "ValidateBook", "entries": [{"size": 1}, {"size": -1}]})"}},
     {"resources/Book.json: /entries/1/size: must not be negative"}},
    {"UnknownAssetType",
     {{"resources/Book.json", R"({"type": "Novel"})"}},
     {"resources/Book.json: /type: unknown data asset type \"Novel\""}},
    {"EveryErrorOfOneFile",
     {{"scenes/First.json",
       R"({"objects": [{"name": "A", "components": [{"type": "ValidateProbe", "count": "x", "colour": 2, "target": "Z"}]},
                      {"name": "B", "layer": "Sky"}]})"}},
     {"/objects/0/components/0/colour: unknown field", "/objects/0/components/0/count: expected an integer",
      "/objects/1/layer: unknown layer \"Sky\"", "/objects/0/components/0/target: no object at \"Z\""}},
    {"ErrorsOfEveryKindOfFile",
     {{"prefabs/Unit.json", R"({"name": "Unit", "components": [{"type": "ValidateProbe", "count": true}]})"},
      {"scenes/First.json", R"({"objects": [{"prefab": "Unit"}, {"prefab": "Unit", "name": "Again"}], "lights": 1})"},
      {"resources/Book.json", R"({"type": "ValidateBook", "entries": 3})"}},
     {"scenes/First.json: /lights: unknown field", "prefabs/Unit.json: /components/0/count: expected an integer",
      "resources/Book.json: /entries: expected a list"}},
    {"SceneMissingFromTheBuildList",
     {{"scenes/Second.json", ""}},
     {"project.json: /scenes/1: the build list names \"Second\", but there is no scenes/Second.json"}},
    {"GoesOnToAMissingScene",
     {{"scenes/First.json",
       R"({"objects": [{"name": "A", "components": [{"type": "LoadSceneAfterDelay", "sceneName": "Nowhere"}]}]})"}},
     {"scenes/First.json: /objects/0/components/0/sceneName: no scene named \"Nowhere\""}},
    {"EveryErrorOfTheProject",
     {{"project.json", R"({"scenes": "First", "tags": ["Untagged", 3], "gravity": "down"})"}},
     {"project.json: /scenes: expected a list", "project.json: /tags/1: expected a string",
      "project.json: /gravity: expected a number"}},
    {"MalformedTemplate", {{"prefabs/Bad.json", "[1, 2"}}, {"prefabs/Bad.json:1:6: malformed JSON"}},
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// A small folder without errors, made afresh for each test, on which a case then writes its broken
// files. Some tests below use this fixture through TEST_F; those have no parameter and must not
// call GetParam.
class ValidateBroken : public ::testing::TestWithParam<BrokenCase> {
 protected:
  bftest::TempAssets files;
  // The build list is not written here, yet the cases rely on it: SceneMissingFromTheBuildList
  // expects Second to be its entry 1.
  void SetUp() override {
    files.Write("scenes/First.json", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    files.Write("scenes/Second.json", R"({"objects": []})");
    files.Write("prefabs/Soldier.json", R"({"name": "Soldier", "components": [{"type": "ValidateProbe", "count": 2}]})");
    files.Write("resources/Book.json", R"({"type": "ValidateBook", "entries": [{"size": 3}]})");
  }
};

// The baseline for the cases below: since the untouched folder reports nothing, each error they
// see comes from the files they wrote. The counts show that every file was looked at and not
// passed over.
TEST_F(ValidateBroken, TheSoundFolderHasNoErrors) {
  const auto report = bf::app::ValidateAssets(files.path());
  EXPECT_TRUE(report.errors.empty()) << bftest::ListedLines(report.errors);
  EXPECT_EQ(report.scenes, 2);
  EXPECT_EQ(report.templates, 1);
  EXPECT_EQ(report.resources, 1);
}

TEST_P(ValidateBroken, ListsEveryErrorWithFileAndPath) {
  for (const auto& [path, text] : GetParam().files) {
    // Removing a file is how a case makes a name in the build list point at nothing.
    if (text.empty()) fs::remove(files.path() / path);
    else files.Write(path, text);
  }
  const auto report = bf::app::ValidateAssets(files.path());
  const auto& expected = GetParam().expected;
  // This has to stop the test on a mismatch, because the loop below uses the indexes of the
  // expected texts to read the report.
  ASSERT_EQ(report.errors.size(), expected.size()) << bftest::ListedLines(report.errors);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(report.errors[i].find(expected[i]), std::string::npos) << "expected \"" << expected[i] << "\" in\n"
                                                                     << bftest::ListedLines(report.errors);
  // The command prints the errors as lines, so a line break inside one would make it look like
  // two.
  for (const auto& line : report.errors) EXPECT_EQ(line.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Validate, ValidateBroken, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return info.param.name; });

// The game refuses a broken scene with the line validate gives for it, and keeps the scene it has.
TEST_F(ValidateBroken, ABrokenSceneIsRefusedAtRunTimeWithTheSameMessage) {
  // Only Second is broken, and with a single error, so the report's first line is the one the
  // engine has to repeat.
  files.Write("scenes/Second.json", R"({"objects": [{"name": "A", "components": [{"type": "ValidateProbe", "count": "x"}]}]})");
  const auto report = bf::app::ValidateAssets(files.path());
  ASSERT_EQ(report.errors.size(), 1u) << bftest::ListedLines(report.errors);

  // Echo is off because the failure below is expected. The recent lines are cleared so that a
  // match can only come from this load.
  bf::Debug::SetEcho(false);
  bf::Debug::ClearRecent();
  bf::Engine engine;
  engine.AddSystem(std::make_unique<bf::AssetDatabase>(files.path()));
  bf::SceneManager::LoadSceneNow("First");
  // This way of loading does not throw: after the step the failure shows only as a log line, and
  // First is still the active scene.
  bf::SceneManager::LoadScene("Second");
  engine.Step(1 / 60.0f);
  bf::Debug::SetEcho(true);
  EXPECT_EQ(engine.activeScene().name(), "First");
  bool reported = false;
  // The log may put more text around the message, so a line only has to contain it.
  for (const auto& line : bf::Debug::RecentLines()) reported = reported || line.find(report.errors[0]) != std::string::npos;
  EXPECT_TRUE(reported) << "no log line holds: " << report.errors[0];
  // The immediate load reports the same broken scene to its caller by throwing.
  EXPECT_THROW(bf::SceneManager::LoadSceneNow("Second"), bf::AssetError);
}

// The assets that ship with the game. The battle scenes are built separately; until they are in
// the tree, a build-list scene without its file is the only error validate may report.
TEST(ValidateCommand, ShippedAssetsAreSound) {
  const auto result = bftest::RunBannerfield({"validate", "--assets", BF_SOURCE_ASSETS_DIR});
  const auto lines = result.outLines();
  // A line is left out only if it both starts at the build list's scenes and says that the file is
  // missing. Any other error, even another one about the build list, is kept.
  std::vector<std::string> otherErrors;
  for (const auto& line : lines)
    if (line.rfind("project.json: /scenes/", 0) != 0 || line.find("but there is no scenes/") == std::string::npos)
      otherErrors.push_back(line);
  // Sound assets give exit code 0 and one summary line. Exit code 1 is accepted only when nothing
  // but missing scene files was reported.
  if (result.exitCode == 0) {
    ASSERT_EQ(lines.size(), 1u) << result.out;
    EXPECT_EQ(lines[0].rfind("All ", 0), 0u) << lines[0];
  } else {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(otherErrors.empty()) << bftest::ListedLines(otherErrors);
  }
  EXPECT_TRUE(result.err.empty()) << result.err;

  // Without --assets the build's own assets folder is the one read.
  const auto byDefault = bftest::RunBannerfield({"validate"});
  // The whole output is compared, so the counts in the summary or the listed errors have to agree
  // too.
  EXPECT_EQ(byDefault.exitCode, result.exitCode);
  EXPECT_EQ(byDefault.out, result.out);
}

TEST(ValidateCommand, ACopyWithABrokenValueFailsNamingFileAndPath) {
  bftest::TempAssets copy;
  // The temporary folder may already hold files such as project.json, and without
  // overwrite_existing the copy would throw on the first one it meets.
  fs::copy(BF_SOURCE_ASSETS_DIR, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  copy.Write("scenes/Menu.json",
             R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": "wide"}]}]})");
  // The expected text ends in a line break, which pins the end of the message as well. Other
  // errors may stand beside it, since the output is only searched.
  const auto result = bftest::RunBannerfield({"validate", "--assets", copy.path().string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("scenes/Menu.json: /objects/0/components/0/fieldOfView: expected a number, got a string\n"),
            std::string::npos)
      << result.out;
}

// Levels no army can ever win: no enemy to defeat, or a budget that buys no troop offered there.
TEST(ValidateCommand, LevelsThatCanNeverBeWonAreRejectedWithFileAndPath) {
  bftest::TempAssets copy;
  fs::copy(BF_SOURCE_ASSETS_DIR, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const fs::path file = copy.path() / "resources" / "Level data.json";
  nlohmann::json catalogue = nlohmann::json::parse(std::ifstream(file));
  auto& levels = catalogue["levels"];
  // The first two levels lose their enemies in different ways: this one keeps its grid and has
  // every slot emptied, while the next gets a grid of size 0 and no slots at all. Both must give
  // the same message.
  for (auto& slot : levels[0]["units"]) slot = nullptr;
  levels[1]["gridSize"] = 0;
  levels[1]["units"] = nlohmann::json::array();
  // Less than the 20 coins of troop 0, the cheapest troop offered on this level, so nothing can be
  // bought.
  levels[2]["playerCoins"] = 5;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the validator reads it.
  std::ofstream(file) << catalogue.dump(1);

  // The validator runs inside this process here, so its log output is muted for the call and
  // turned on again afterwards.
  bf::Debug::SetEcho(false);
  const auto report = bf::app::ValidateAssets(copy.path());
  bf::Debug::SetEcho(true);
  const std::vector<std::string> expected = {
      "resources/Level data.json: /levels/0/units: no enemy stands in the formation",
      "resources/Level data.json: /levels/1/units: no enemy stands in the formation",
      "resources/Level data.json: /levels/2/playerCoins: 5 coins buy no troop (the cheapest offered on this level, "
      "troop 0, costs 20)"};
  for (const auto& text : expected) {
    // The errors may come in any order, so each expected text is looked for in the whole report.
    const bool found = std::any_of(report.errors.begin(), report.errors.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
    EXPECT_TRUE(found) << text << "\nin:\n" << bftest::ListedLines(report.errors);
  }
  // Together with the search above this shows that the three edits caused these three errors and
  // no others, which also requires the rest of the shipped assets to be sound.
  EXPECT_EQ(report.errors.size(), expected.size()) << bftest::ListedLines(report.errors);
}

// Sandbox setups are read with the sandbox's own rules: a bad one is named with its file and path,
// and the shipped ones are counted among the sound files.
TEST(ValidateCommand, SetupsAreCheckedAgainstTheSandboxRules) {
  bftest::TempAssets copy;
  fs::copy(BF_SOURCE_ASSETS_DIR, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // The untouched copy is validated first. This shows that the later failure comes from Bad.json
  // alone, and that the shipped setups are read and counted.
  auto result = bftest::RunBannerfield({"validate", "--assets", copy.path().string()});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find(" 3 setups)"), std::string::npos) << result.out;

  // Three separate faults in one file: a scene that exists but is no battle scene, orcs placed on
  // the half of the field that is not theirs, and a negative count. One run has to list them all.
  copy.Write("setups/Bad.json", R"({"battlefield": "Menu", "blocks": [
      {"kind": "Orc Warrior", "count": 10, "at": [20, 0]},
      {"kind": "Bowman", "count": -3, "at": [20, 0]}]})");
  result = bftest::RunBannerfield({"validate", "--assets", copy.path().string()});
  EXPECT_EQ(result.exitCode, 1);
  // The text for the orc block stops before the measured extent, so the numbers that follow are
  // left open; the other two are checked to the end of their line.
  for (const char* line : {"setups/Bad.json: /battlefield: the scene \"Menu\" is no battle scene\n",
                           "setups/Bad.json: /blocks/0/at: the block of 10 Orc Warrior spans x",
                           "setups/Bad.json: /blocks/1/count: is -3, a block holds 1 to 50000 units\n"})
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\nin\n" << result.out;
}

}  // namespace
