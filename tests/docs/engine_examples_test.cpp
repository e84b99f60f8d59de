// The examples of docs/ENGINE.md are these regions, word for word: they build with the tests and
// run below, so the guide cannot drift from the engine it describes. Each region runs from an
// "// example: NAME" line to "// end of example"; the guide's C++ blocks are the regions in order.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/assets/asset_fixture.h"
#include "app/driver/driver.h"
#include "app/driver/session.h"
#include "platform/assets/prefab.h"

// example: components
#include "platform/assets/registry.h"  // BF_COMPONENT
#include "platform/core/engine.h"      // GameObject, Component, Engine, Destroy, CreateGameObject
#include "platform/core/log.h"         // bf::Debug::Log
#include "platform/core/random.h"      // bf::Random (the engine's seeded source)
#include "platform/core/routine.h"     // bf::Routine and its waits
#include "platform/core/time.h"        // bf::Time
#include "frame/singleton.h"           // singleton::KeepFirst and the other policies

class TreasureChest : public bf::Component {
 public:
  static inline bf::Handle<TreasureChest> Instance;  // see "Singletons"
  int coins = 0;
  float openSeconds = 1.0f;
  bool opened = false;
  void Awake() override;                 // creation hook
  void Start() override;                 // start-up hook, before the first frame
  void Update() override;                // per frame
 private:
  bf::Routine OpenRoutine();             // a timed routine
  float shine_ = 0;
};

// in the .cpp: the type name and the fields a scene or template file may set
BF_COMPONENT(TreasureChest) {
  t.field("coins", &TreasureChest::coins);
  t.field("openSeconds", &TreasureChest::openSeconds);
}

void TreasureChest::Awake() { singleton::KeepFirst(Instance, *this); }
void TreasureChest::Start() { StartCoroutine(OpenRoutine()); }
void TreasureChest::Update() { shine_ += bf::Time::deltaTime() * bf::Random::Range(0.5f, 1.5f); }
// end of example

// example: routines
bf::Routine TreasureChest::OpenRoutine() {
  co_await bf::WaitForSeconds{openSeconds};  // game time: frozen at time scale 0
  opened = true;
  bf::Debug::Log("the chest opens with " + std::to_string(coins) + " coins");
}
// end of example

// example: asset files
#include "platform/assets/asset_database.h"  // bf::AssetDatabase and the folder's bf::AssetFiles

// A file shipped in the assets folder, read as every loader reads one: the folder's list says
// whether it is there (a packaged folder's manifest, never a look at the disk), and the bytes
// come whole through SDL's file streams, which on a phone read from the app package.
std::string ShippedBytes(const std::string& relativePath) {
  const bf::AssetFiles& files = bf::AssetDatabase::Get().files();
  if (!files.Exists(relativePath)) return "";
  return files.Read(relativePath);  // throws bf::AssetError naming the file when it cannot be read
}
// end of example

namespace {

// example: driver
const bf::driver::StateFieldRegistration kChestCoins("chestCoins", [] {
  return TreasureChest::Instance ? bf::driver::Json(TreasureChest::Instance->coins) : bf::driver::Json();
});
const bf::driver::ConditionRegistration kChestOpen("chestOpen", [](const std::string&) {
  return TreasureChest::Instance && TreasureChest::Instance->opened;
});
const bf::driver::CommandRegistration kFillChest("fillChest", [](const bf::driver::Json& command, bf::driver::Session&) {
  const auto& coins = bf::driver::RequireArgument(command, "coins");  // throws CommandError when missing
  if (!TreasureChest::Instance) throw bf::driver::CommandError("no chest in this scene");
  TreasureChest::Instance->coins = bf::driver::RequireInt32(coins, "\"coins\"");
  return bf::driver::Json{{"coins", TreasureChest::Instance->coins}};  // fields of the reply besides "ok"
});
// end of example

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fenced blocks of one language in a Markdown text, without their fences.
std::vector<std::string> FencedBlocks(const std::string& markdown, const std::string& language) {
  std::vector<std::string> blocks;
  std::istringstream lines(markdown);
  std::string line, block;
  bool inside = false, wanted = false;
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) {
      if (!inside) {
        inside = true;
        wanted = line.substr(3) == language;
        block.clear();
      } else {
        inside = false;
        if (wanted) blocks.push_back(block);
      }
      continue;
    }
    if (inside) block += line + "\n";
  }
  return blocks;
}

// The regions of this file between "// example: NAME" and "// end of example".
std::vector<std::string> ExampleRegions(const std::string& source) {
  std::vector<std::string> regions;
  std::istringstream lines(source);
  std::string line, region;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (line.rfind("// example: ", 0) == 0) {
      inside = true;
      region.clear();
    } else if (line == "// end of example") {
      inside = false;
      regions.push_back(region);
    } else if (inside) {
      region += line + "\n";
    }
  }
  return regions;
}

const std::string kGuide = std::string(BF_SOURCE_ASSETS_DIR) + "/../docs/ENGINE.md";
const std::string kExamples = std::string(BF_SOURCE_ASSETS_DIR) + "/../tests/docs/engine_examples_test.cpp";

TEST(EngineGuide, ItsCppExamplesAreTheRegionsThatBuildHere) {
  const auto blocks = FencedBlocks(ReadText(kGuide), "cpp");
  const auto regions = ExampleRegions(ReadText(kExamples));
  ASSERT_FALSE(regions.empty()) << kExamples;
  ASSERT_EQ(blocks.size(), regions.size()) << "each C++ block of the guide is one example region here";
  for (size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(blocks[i], regions[i]) << "C++ block " << i + 1 << " of the guide differs from its example";
}

TEST(EngineGuide, ItsJsonExamplesAreJson) {
  for (const auto& block : FencedBlocks(ReadText(kGuide), "json"))
    EXPECT_TRUE(nlohmann::json::accept(block)) << block;
}

TEST(EngineGuide, TheExampleComponentLoadsFromDataRegistersAndRunsItsRoutine) {
  bf::Engine engine;
  auto chest = bf::Prefab::FromJson(
      "Chest", nlohmann::json::parse(R"({"name": "Chest", "components": [
        {"type": "TreasureChest", "coins": 25, "openSeconds": 0.5}]})"));
  bf::GameObject* made = bf::Instantiate(*chest);
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(TreasureChest::Instance);
  EXPECT_EQ(TreasureChest::Instance->coins, 25);
  EXPECT_EQ(bf::driver::CurrentState()["chestCoins"], 25);
  const auto* open = bf::driver::FindCondition("chestOpen");
  ASSERT_NE(open, nullptr);
  for (int i = 0; i < 20; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_FALSE((*open)(""));
  for (int i = 0; i < 20; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_TRUE((*open)("")) << "opened after its half second of game time";
}

TEST(EngineGuide, TheAssetFilesExampleReadsOnlyWhatTheManifestLists) {
  bftest::AssetEngine assets;
  assets.files.Write("setups/Listed.json", "{\"blocks\": []}");
  assets.files.Write("setups/Unlisted.json", "{}");
  assets.files.Write(bf::AssetFiles::kManifestName, "project.json\nsetups/Listed.json\n");
  assets.install();
  EXPECT_EQ(ShippedBytes("setups/Listed.json"), "{\"blocks\": []}");
  EXPECT_EQ(ShippedBytes("setups/Unlisted.json"), "");
}

}  // namespace
