/*
 * Takes a small project through the engine from end to end. The test writes project, prefab and
 * scene JSON to a temporary folder, installs an asset database on it and loads the scene. A probe
 * component logs its Awake and Start calls, which lets the test check field values, references,
 * call order, instancing and delayed destruction together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../support/temp_folder.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"

namespace {
struct SmokeProbe : bf::Component {
  int value = 0;
  bf::Handle<bf::GameObject> other;
  bf::PrefabRef spawn;
  // Must point at a live vector before a probe wakes, as Awake and Start use it without a null
  // check.
  static inline std::vector<std::string>* log = nullptr;
  void Awake() override { log->push_back("awake " + name()); }
  void Start() override { log->push_back("start " + name()); }
};
}  // namespace
BF_COMPONENT(SmokeProbe) {
  t.field("value", &SmokeProbe::value).field("other", &SmokeProbe::other).field("spawn", &SmokeProbe::spawn);
}

TEST(Smoke, SceneLoadsWithReferences) {
  namespace fs = std::filesystem;
  const bftest::TempFolder folder("bf_smoke");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "prefabs");
  std::ofstream(dir / "project.json") << R"({"scenes":["A"],"tags":["Untagged"]})";
  std::ofstream(dir / "prefabs/Thing.json") << R"({"name":"Thing","components":[{"type":"SmokeProbe","value":7,"other":"Child"}],"children":[{"name":"Child"}]})";
  // Root refers to B/C, which is listed after it, so references can be resolved only once the
  // later objects exist.
  std::ofstream(dir / "scenes/A.json") << R"({"objects":[{"name":"Root","components":[{"type":"SmokeProbe","value":3,"other":"B/C","spawn":"Thing"}]},{"name":"B","children":[{"name":"C"}]},{"prefab":"Thing","name":"T1"}]})";
  std::vector<std::string> log;
  SmokeProbe::log = &log;
  bf::Engine engine;
  engine.AddSystem(std::make_unique<bf::AssetDatabase>(dir));
  bf::SceneManager::LoadSceneNow("A");
  auto* root = bf::GameObject::Find("Root");
  ASSERT_NE(root, nullptr);
  auto* p = root->GetComponent<SmokeProbe>();
  EXPECT_EQ(p->value, 3);
  ASSERT_TRUE(p->other);
  EXPECT_EQ(p->other->name, "C");
  auto* t1 = bf::GameObject::Find("T1");
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->GetComponent<SmokeProbe>()->other->name, "Child");
  EXPECT_EQ(log, (std::vector<std::string>{"awake Root", "awake T1", "start Root", "start T1"}));
  auto* copy = bf::Instantiate(p->spawn);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<SmokeProbe>()->value, 7);
  engine.Step(1 / 60.0f);
  EXPECT_EQ(log.back(), "start Thing");
  bf::Destroy(copy);
  // Destroy takes effect during the next Step, so a handle made after the call is still valid
  // until then.
  bf::Handle<bf::GameObject> h(copy);
  EXPECT_TRUE(h);
  engine.Step(1 / 60.0f);
  EXPECT_FALSE(h);
  fs::remove_all(dir);
}
