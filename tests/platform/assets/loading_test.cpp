// Scenes, templates and data assets read from JSON: the good paths and every kind of bad input.
#include <gtest/gtest.h>

#include "asset_fixture.h"
#include "platform/assets/prefab.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"

namespace {

// Writes JSON scenes, templates and data assets into a temporary assets folder, loads them through
// the engine, and compares the objects or the error text with what the JSON says. The component
// and the data asset registered here cover scalars, an enum, vectors, a colour, lists, nested
// records and references, so one scene can exercise every kind of field. Most tests write their
// files, call install on the fixture's environment, then load. Bad input is table driven: each row
// pairs a scene with text its error must contain.
enum class Mood { Calm, Angry };

// Used as a list element by both the component and the data asset, so errors inside it carry an
// index, as in /squads/0/size. Its own list of vectors makes the deepest nesting read here: a list
// of records, each holding a list of number arrays.
struct Squad {
  std::string name;
  int size = 0;
  std::vector<bf::Vector3> spots;
};

// The defaults matter: the scene in EveryFieldKindIsRead sets count, speed, brave, title, mood and
// offset to other values, so a field that was skipped by the reader would show up as its default.
struct Sample : bf::Component {
  int count = 1;
  float speed = 2.5f;
  bool brave = false;
  std::string title = "none";
  Mood mood = Mood::Calm;
  bf::Vector3 offset{0, 0, 0};
  bf::Color tint;
  std::vector<int> costs;
  std::vector<Squad> squads;
  bf::Handle<bf::GameObject> target;
  bf::Handle<Sample> peer;
  bf::PrefabRef spawn;
};

struct Catalogue : bf::DataAsset {
  std::vector<Squad> squads;
  int budget = 0;
};

}  // namespace

// The names stand in the order of the enumerators. The "bad enum" case expects them back in this
// order in its message, so a new enumerator changes that expected text too.
BF_ENUM_NAMES(Mood, "Calm", "Angry");
BF_RECORD_CODEC(Squad);
BF_RECORD(Squad) { t.field("name", &Squad::name).field("size", &Squad::size).field("spots", &Squad::spots); }
// The strings are the JSON keys, and a key not known for the component is an error rather than
// ignored: "cont" is refused. A new member therefore needs a line here before a file can set it.
// The key "enabled" is accepted without being listed.
BF_COMPONENT(Sample) {
  t.field("count", &Sample::count)
      .field("speed", &Sample::speed)
      .field("brave", &Sample::brave)
      .field("title", &Sample::title)
      .field("mood", &Sample::mood)
      .field("offset", &Sample::offset)
      .field("tint", &Sample::tint)
      .field("costs", &Sample::costs)
      .field("squads", &Sample::squads)
      .field("target", &Sample::target)
      .field("peer", &Sample::peer)
      .field("spawn", &Sample::spawn)
      .check([](const Sample& s, bf::LoadContext& ctx, const std::string& path) {
        // Zero passes and -1 fails. The path received is that of the component, so adding the key
        // gives /objects/0/components/0/count, the same form as the errors from reading a field.
        if (s.count < 0) ctx.Error(path + "/count", "must not be negative");
      });
}
BF_ASSET(Catalogue) {
  t.field("squads", &Catalogue::squads).field("budget", &Catalogue::budget);
  // For a data asset the object checked is the root of the file, so the path is empty and the
  // error reads just /budget after the file name.
  t.check([](const Catalogue& c, bf::LoadContext& ctx, const std::string& path) {
    if (c.budget < 0) ctx.Error(path + "/budget", "a budget cannot be negative");
  });
}

namespace {

class Loading : public ::testing::Test {
 protected:
  bftest::AssetEngine env;
  void SetUp() override {
    // Many tests provoke errors on purpose, so echoing is off while they run. The lines are still
    // recorded, and tests read them back through RecentLines.
    bf::Debug::SetEcho(false);
    // Gives every test a second valid scene, whose Marker object shows whether it is the one
    // running.
    env.files.Write("scenes/Second.json", R"({"objects": [{"name": "Marker"}]})");
  }
  void TearDown() override { bf::Debug::SetEcho(true); }
  void frame() { env.engine.Step(1.0f / 60.0f); }
};

TEST_F(Loading, EveryFieldKindIsRead) {
  // The target path starts below the template's root: "Body/Head", not "Unit/Body/Head". In a
  // scene file the path starts with a top-level object's name, as in "Camp/Tent".
  env.files.Write("prefabs/Unit.json", R"({"name": "Unit", "tag": "Enemy", "layer": "Units",
      "components": [{"type": "Sample", "count": 4, "target": "Body/Head"}],
      "children": [{"name": "Body", "children": [{"name": "Head"}]}]})");
  env.files.Write("scenes/First.json", R"({"objects": [
      {"name": "Boss", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
       "components": [{"type": "Sample", "count": 3, "speed": 4, "brave": true, "title": "Ork",
                       "mood": "Angry", "offset": [1, 0, -1], "tint": "#ff000080", "costs": [10, 20, 30],
                       "squads": [{"name": "left", "size": 2, "spots": [[0, 0, 0], [1, 0, 0]]}],
                       "target": "Camp/Tent", "peer": "Other", "spawn": "Unit", "enabled": false}]},
      {"name": "Other", "components": [{"type": "Sample"}]},
      {"name": "Camp", "children": [{"name": "Tent"}]}]})");
  env.install();
  bf::SceneManager::LoadSceneNow("First");
  auto* boss = env.engine.activeScene().FindPath("Boss");
  ASSERT_NE(boss, nullptr);
  auto* s = boss->GetComponent<Sample>();
  EXPECT_EQ(s->count, 3);
  EXPECT_FLOAT_EQ(s->speed, 4);
  EXPECT_TRUE(s->brave);
  EXPECT_EQ(s->title, "Ork");
  EXPECT_EQ(s->mood, Mood::Angry);
  EXPECT_EQ(s->offset, bf::Vector3(1, 0, -1));
  EXPECT_FLOAT_EQ(s->tint.r, 1);
  // The last two hex digits are alpha: 0x80 is 128, so 128/255, about 0.502.
  EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(s->costs, (std::vector<int>{10, 20, 30}));
  ASSERT_EQ(s->squads.size(), 1u);
  EXPECT_EQ(s->squads[0].spots[1], bf::Vector3(1, 0, 0));
  EXPECT_EQ(s->target->name, "Tent");
  EXPECT_EQ(s->peer->name(), "Other");
  EXPECT_FALSE(s->enabled());
  EXPECT_EQ(boss->transform().localScale(), bf::Vector3(2));
  // A turn of 90 degrees about y carries forward from +z to +x, which shows that the file's angles
  // are in degrees.
  EXPECT_NEAR(boss->transform().forward().x, 1, 1e-5);
  auto* copy = bf::Instantiate(s->spawn);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->tag, "Enemy");
  EXPECT_EQ(copy->layer, 2);
  // A reference inside a template resolves within its own copy.
  EXPECT_EQ(copy->GetComponent<Sample>()->target.get(), &copy->transform().Find("Body/Head")->gameObject());
  auto* second = bf::Instantiate(s->spawn);
  EXPECT_NE(second->GetComponent<Sample>()->target.get(), copy->GetComponent<Sample>()->target.get());
}

TEST_F(Loading, NestedTemplatesWithOverridesAndExtraChildren) {
  env.files.Write("prefabs/Inner.json", R"({"name": "Inner", "components": [{"type": "Sample", "count": 1}]})");
  env.files.Write("prefabs/Outer.json", R"({"name": "Outer", "children": [{"prefab": "Inner", "name": "Slot"}]})");
  // Two kinds of path meet in the override. "Slot" is looked up below the placed template, while
  // the target "Placed/Extra" is a scene path, and it names a child that only this placement adds.
  // The reference can resolve only once the extra children exist.
  env.files.Write("scenes/First.json", R"({"objects": [
      {"prefab": "Outer", "name": "Placed", "position": [5, 0, 0],
       "overrides": [{"path": "Slot", "component": "Sample", "set": {"count": 9, "target": "Placed/Extra"}}],
       "children": [{"name": "Extra"}]}]})");
  env.install();
  bf::SceneManager::LoadSceneNow("First");
  auto* slot = env.engine.activeScene().FindPath("Placed/Slot");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetComponent<Sample>()->count, 9);
  ASSERT_TRUE(slot->GetComponent<Sample>()->target);
  EXPECT_EQ(slot->GetComponent<Sample>()->target->name, "Extra");
  // Slot has no position of its own, so its world position is that of its parent, (5, 0, 0).
  EXPECT_EQ(slot->transform().position(), bf::Vector3(5, 0, 0));
}

TEST_F(Loading, DataAssetsLoadByNameOnceAndCheckTheirValues) {
  env.files.Write("resources/Level data.json", R"({"type": "Catalogue", "budget": 120, "squads": [{"name": "a", "size": 3}]})");
  env.files.Write("resources/Broken.json", R"({"type": "Catalogue", "budget": -5})");
  env.install();
  auto first = bf::Resources::Load<Catalogue>("Level data");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->budget, 120);
  EXPECT_EQ(first->squads[0].size, 3);
  // Comparing the pointers, not the contents, proves that the second call returns the object
  // already loaded.
  EXPECT_EQ(bf::Resources::Load<Catalogue>("Level data"), first);
  // A failed check, a missing file and a name that climbs out of the folder all give null instead
  // of throwing; the reason is found only in the log.
  EXPECT_EQ(bf::Resources::Load<Catalogue>("Broken"), nullptr);
  EXPECT_EQ(bf::Resources::Load<Catalogue>("Missing"), nullptr);
  EXPECT_EQ(bf::Resources::Load<Catalogue>("../project"), nullptr);
  const auto lines = bf::Debug::RecentLines();
  ASSERT_FALSE(lines.empty());
  bool named = false;
  for (auto& l : lines) named |= l.find("resources/Broken.json: /budget: a budget cannot be negative") != std::string::npos;
  EXPECT_TRUE(named);
}

// The expected text is searched for inside the message, so some rows leave out the file name. In
// the "malformed" row, 2:16 is line and column counted from 1: the second line is two spaces and
// {"name": "A",, whose second comma is character 16.
struct BadCase {
  const char* what;
  const char* scene;
  const char* expected;  // the one line: file, JSON path, what is wrong
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// It makes a failure print the label instead of the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.what; }

class BadInput : public Loading, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInput, RefusesWithOneLineNamingFileAndPath) {
  // Written for every row, though only "template holds itself" places it. The other rows thus also
  // show that an unused bad template does not disturb a load.
  env.files.Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
  env.files.Write("scenes/First.json", GetParam().scene);
  env.install();
  const std::string message = bftest::SceneLoadError("First");
  ASSERT_NE(message, "") << "loaded a bad scene";
  EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"malformed", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "scenes/First.json:2:16: malformed JSON"},
        BadCase{"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                "scenes/First.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        BadCase{"unknown field", R"({"objects": [{"components": [{"type": "Sample", "cont": 1}]}]})",
                "scenes/First.json: /objects/0/components/0/cont: unknown field \"cont\" of Sample"},
        BadCase{"wrong type", R"({"objects": [{"components": [{"type": "Sample", "count": "three"}]}]})",
                "scenes/First.json: /objects/0/components/0/count: expected an integer, got a string"},
        BadCase{"fraction for integer", R"({"objects": [{"components": [{"type": "Sample", "count": 1.5}]}]})",
                "/objects/0/components/0/count: expected an integer, got a number"},
        BadCase{"bad enum", R"({"objects": [{"components": [{"type": "Sample", "mood": "Sleepy"}]}]})",
                "/objects/0/components/0/mood: unknown value \"Sleepy\" (expected one of Calm, Angry)"},
        BadCase{"bad vector", R"({"objects": [{"components": [{"type": "Sample", "offset": [1, 2]}]}]})",
                "/objects/0/components/0/offset: expected an array of 3 numbers"},
        BadCase{"bad record field", R"({"objects": [{"components": [{"type": "Sample", "squads": [{"size": "x"}]}]}]})",
                "/objects/0/components/0/squads/0/size: expected an integer"},
        BadCase{"dangling reference", R"({"objects": [{"components": [{"type": "Sample", "target": "Nowhere/Else"}]}]})",
                "/objects/0/components/0/target: no object at \"Nowhere/Else\""},
        BadCase{"reference without the component", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "peer": "A/B"}], "children": [{"name": "B"}]}]})",
                "/objects/0/components/0/peer: the object at \"A/B\" has no component of the needed type"},
        BadCase{"unknown template", R"({"objects": [{"prefab": "Ghost"}]})", "/objects/0/prefab: no template named \"Ghost\""},
        BadCase{"template field", R"({"objects": [{"components": [{"type": "Sample", "spawn": "Ghost"}]}]})",
                "/objects/0/components/0/spawn: no template named \"Ghost\""},
        BadCase{"template holds itself", R"({"objects": [{"prefab": "Loop"}]})", "the template \"Loop\" contains itself"},
        BadCase{"unknown tag", R"({"objects": [{"tag": "Wizard"}]})", "/objects/0/tag: unknown tag \"Wizard\""},
        BadCase{"unknown layer", R"({"objects": [{"layer": "Sky"}]})", "/objects/0/layer: unknown layer \"Sky\""},
        BadCase{"unknown object key", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae: unknown field \"nmae\" of an object"},
        BadCase{"failed check", R"({"objects": [{"components": [{"type": "Sample", "count": -1}]}]})",
                "/objects/0/components/0/count: must not be negative"},
        BadCase{"no objects", R"({"things": []})", "scenes/First.json: /objects: a scene needs a list of \"objects\""}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "unknown type" becomes
      // unknown_type. Labels must stay distinct after this replacement, because GoogleTest rejects
      // duplicate names.
      std::string n = info.param.what;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(Loading, ABadSceneLeavesTheCurrentOneRunning) {
  env.files.Write("scenes/First.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
  env.install();
  bf::SceneManager::LoadSceneNow("Second");
  // Unlike LoadSceneNow, this load is checked only after a frame has been stepped, and its failure
  // goes to the log instead of reaching the caller as an exception.
  bf::SceneManager::LoadScene("First");
  frame();
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "Second");
  EXPECT_NE(env.engine.activeScene().FindPath("Marker"), nullptr);
  bool logged = false;
  for (auto& l : bf::Debug::RecentLines()) logged |= l.find("unknown component type \"Nope\"") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(Loading, ScenesByNameAndBuildIndex) {
  env.files.Write("scenes/First.json", R"({"objects": []})");
  env.install();
  EXPECT_EQ(bf::SceneManager::sceneCountInBuildSettings(), 2);
  // Build indices count from 0, so with two scenes 1 is the last valid one and 7 is out of range.
  bf::SceneManager::LoadScene(1);
  frame();
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(bf::SceneManager::GetActiveScene().buildIndex(), 1);
  bf::SceneManager::LoadScene(7);  // logged, nothing changes
  frame();
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(Loading, AsyncLoadHoldsActivationBack) {
  env.files.Write("scenes/First.json", R"({"objects": [{"name": "Old"}]})");
  env.install();
  bf::SceneManager::LoadSceneNow("First");
  auto op = bf::SceneManager::LoadSceneAsync("Second");
  op->allowSceneActivation = false;
  // Ten frames are more than the load needs, so progress resting at 0.9 shows that it waits for
  // permission, not that it is still reading. The old scene stays active meanwhile.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "First");
  op->allowSceneActivation = true;
  // One frame after permission is given is enough to finish the load and swap the scenes.
  frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(env.engine.activeScene().FindPath("Old"), nullptr);
}

TEST_F(Loading, NamesThatLeaveTheAssetsFolderAreRefused) {
  env.install();
  EXPECT_FALSE(bf::AssetDatabase::IsSafeName("../etc/passwd"));
  EXPECT_FALSE(bf::AssetDatabase::IsSafeName("/etc/passwd"));
  // Starts inside the folder but ends outside: the first ".." cancels "a" and the second climbs
  // above the root. Looking only at the start of a name would miss it.
  EXPECT_FALSE(bf::AssetDatabase::IsSafeName("a/../../b"));
  EXPECT_TRUE(bf::AssetDatabase::IsSafeName("KivSDK/Kiv SDK Setting"));
  EXPECT_EQ(env.db->FindPrefab("../project"), nullptr);
  // A scene load throws for such a name, while the template lookup above returns null.
  EXPECT_THROW(bf::SceneManager::LoadSceneNow("../project"), bf::AssetError);
}

TEST(ProjectFile, MalformedProjectFileIsOneLine) {
  bftest::TempAssets files;
  files.Write("project.json", "{\"scenes\": [1, 2]}");
  try {
    bf::AssetDatabase db(files.path());
    // Reached only if the constructor did not throw.
    FAIL();
  } catch (const bf::AssetError& e) {
    // Compares the whole text, so nothing may follow the first error, although the second entry is
    // not a string either.
    EXPECT_STREQ(e.what(), "project.json: /scenes/0: expected a string, got an integer");
  }
}

}  // namespace
