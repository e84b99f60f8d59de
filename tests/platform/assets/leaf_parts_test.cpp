// A template whose group folds its leaf parts: the parts that only draw live on their parents
// and draw exactly where their own objects drew them; every part that something may reach (an
// animation, a field, a tag, a component of its own) stays an object.
#include "platform/assets/leaf_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "platform/assets/prefab.h"
#include "platform/assets/prefab_blueprint.h"
#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/draw_list.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"

namespace {

// A component that names an object of its template, and one that only sits on a part.
struct PartPointer : bf::Component {
  bf::Handle<bf::GameObject> target;
};
struct PartMark : bf::Component {};

}  // namespace

BF_COMPONENT(PartPointer) { t.field("target", &PartPointer::target); }
BF_COMPONENT(PartMark) {}

namespace {

int Objects(const bf::GameObject& o) {
  int n = 1;
  for (const bf::Transform* child : o.transform().children()) n += Objects(child->gameObject());
  return n;
}

void ForEach(bf::GameObject& o, const std::string& path, const std::function<void(bf::GameObject&, const std::string&)>& f) {
  f(o, path);
  for (bf::Transform* child : o.transform().children())
    ForEach(child->gameObject(), path.empty() ? std::string(child->gameObject().name) : path + "/" + child->gameObject().name, f);
}

bool SameBits(const bf::Matrix4& a, const bf::Matrix4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool BitsBefore(const bf::Matrix4& a, const bf::Matrix4& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

// The same instances, bit for bit, in any order.
bool SameInstances(std::vector<bf::Matrix4> x, std::vector<bf::Matrix4> y) {
  std::sort(x.begin(), x.end(), BitsBefore);
  std::sort(y.begin(), y.end(), BitsBefore);
  return std::equal(x.begin(), x.end(), y.begin(), y.end(), SameBits);
}

// How two draw lists differ ("" when they draw the same instances, bit for bit, with the same
// meshes and materials, and cast the same shadows). The order of drawing is not compared: a part
// kept on its parent may come before a sibling part that stays an object.
std::string DrawDifferences(const bf::DrawList& a, const bf::DrawList& b) {
  auto batches = [](const std::vector<bf::MeshBatch>& x, const std::vector<bf::MeshBatch>& y, const std::string& kind) {
    if (x.size() != y.size()) return kind + ": batch count\n";
    std::string out;
    for (size_t i = 0; i < x.size(); ++i) {
      auto twin = std::find_if(y.begin(), y.end(), [&](const bf::MeshBatch& other) {
        return other.mesh == x[i].mesh && other.material == x[i].material && other.receiveShadows == x[i].receiveShadows;
      });
      if (twin == y.end()) out += kind + ": batch " + std::to_string(i) + " is missing\n";
      else if (!SameInstances(x[i].models, twin->models)) out += kind + ": instances of batch " + std::to_string(i) + "\n";
    }
    return out;
  };
  std::string out = batches(a.opaque, b.opaque, "opaque") + batches(a.transparent, b.transparent, "see-through");
  if (a.casters.size() != b.casters.size()) return out + "caster count\n";
  for (size_t i = 0; i < a.casters.size(); ++i) {
    auto twin = std::find_if(b.casters.begin(), b.casters.end(),
                             [&](const bf::ShadowCasterBatch& y) { return y.mesh == a.casters[i].mesh; });
    if (twin == b.casters.end() || !SameInstances(a.casters[i].models, twin->models))
      out += "shadows of caster batch " + std::to_string(i) + "\n";
  }
  return out;
}

class LeafParts : public ::testing::Test {
 protected:
  void SetUp() override { bf::Debug::SetEcho(false); }
  void TearDown() override { bf::Debug::SetEcho(true); }
};

// Each unit template copied as the game copies it, against the same template built with every
// part an object, both posed alike: they draw the same instances at the same matrices.
TEST_F(LeafParts, EveryUnitTemplateDrawsFoldedExactlyAsWithEveryPartAnObject) {
  bftest::GameAssets game;
  bf::AssetDatabase* assets = game.db;
  int templates = 0;
  for (const std::string& name : bftest::GameAssets::UnitTemplates()) {
    SCOPED_TRACE(name);
    auto prefab = assets->FindPrefab(name);
    ASSERT_NE(prefab, nullptr);
    nlohmann::json whole = *prefab->node;
    for (auto& c : whole["components"])
      if (c["type"] == "LodGroup") c["foldLeafParts"] = false;

    bf::Scene foldedScene("folded"), wholeScene("whole");
    bf::GameObject* folded = prefab->Blueprint(assets).Copy(nullptr, foldedScene);
    bf::LoadContext ctx;
    ctx.assets = assets;
    ctx.scene = &wholeScene;
    bf::GameObject* built = bf::BuildPrefab(*bf::Prefab::FromJson(name, whole), nullptr, wholeScene, ctx, "");
    ASSERT_TRUE(folded && built);
    EXPECT_LT(Objects(*folded), Objects(*built)) << "some parts fold";

    // A pose no template stands in: every object that stays turned and moved a little.
    int k = 0;
    ForEach(*built, "", [&](bf::GameObject& o, const std::string& path) {
      bf::Transform* twin = path.empty() ? &folded->transform() : folded->transform().Find(path);
      if (!twin) return;
      ++k;
      for (bf::Transform* t : {&o.transform(), twin}) {
        t->setLocalRotation(t->localRotation() * bf::QuaternionFromEuler(bf::Vector3(7.0f * k, -3.0f * k, 11.0f)));
        t->setLocalPosition(t->localPosition() + bf::Vector3(0.01f * k, 0, -0.02f));
      }
    });
    bf::DrawList a, b;
    a.CollectObject(*folded);
    b.CollectObject(*built);
    EXPECT_EQ(DrawDifferences(a, b), "");
    EXPECT_FALSE(a.opaque.empty());
    ++templates;
  }
  EXPECT_GE(templates, 20);
}

class LeafPartsOfFiles : public LeafParts {
 protected:
  bftest::AssetEngine env;
  void SetUp() override {
    LeafParts::SetUp();
    env.files.Write("resources/Moves.json", R"({"type": "AnimationController", "defaultState": "Sway", "states": [
        {"name": "Sway", "duration": 1, "tracks": [{"path": "Model/Moved", "keys": [{"time": 0}, {"time": 1, "rotation": [0, 0, 20]}]}]}]})");
  }
  // A unit whose model holds one part of each kind; `fold` is its group's setting.
  std::string Unit(bool fold) {
    const char* leaf = R"({"type": "MeshRenderer", "mesh": "box"})";
    auto part = [&](const std::string& name, const std::string& extra = "", const std::string& more = "") {
      return R"({"name": ")" + name + R"(", "position": [0, 0.5, 0.1], "rotation": [5, 10, 15], "scale": [0.5, 1, 0.25])" + extra +
             R"(, "components": [)" + leaf + more + "]}";
    };
    return R"({"name": "Unit", "components": [
        {"type": "LodGroup", "radius": 2, "foldLeafParts": )" +
           std::string(fold ? "true" : "false") + R"(},
        {"type": "Animator", "controller": "Moves"}, {"type": "PartPointer", "target": "Model/Named"}],
      "children": [)" +
           part("Direct") + R"(, {"name": "Model", "position": [0, 1, 0], "components": [], "children": [)" + part("Plain") + ", " +
           part("Second") + ", " + R"({"name": "Moved", "position": [0.3, 0, 0], "children": [)" + part("Grip") + "]}, " +
           part("Named") + ", " + part("Tagged", R"(, "tag": "Enemy")") + ", " + part("Asleep", R"(, "active": false)") + ", " +
           part("OtherLayer", R"(, "layer": "Units")") + ", " + part("Marked", "", R"(, {"type": "PartMark"})") + ", " +
           R"({"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}]}, )" +
           R"({"name": "Arm", "rotation": [0, 30, 0], "scale": [1, 1.5, 1], "children": [)" + part("Hand") + "]}]}]}";
  }
  bf::GameObject* Copy(bool fold) {
    env.files.Write("prefabs/Unit.json", Unit(fold));
    env.install();
    auto prefab = env.db->FindPrefab("Unit");
    return prefab ? bf::Instantiate(*prefab) : nullptr;
  }
};

TEST_F(LeafPartsOfFiles, OnlyPartsThatNothingCanReachFoldAndTheirRenderersLiveOnTheirParents) {
  bf::GameObject* unit = Copy(true);
  ASSERT_NE(unit, nullptr);
  bf::Transform& model = *unit->transform().Find("Model");
  for (const char* gone : {"Model/Plain", "Model/Second", "Model/Moved/Grip", "Model/Arm", "Model/Arm/Hand"})
    EXPECT_EQ(unit->transform().Find(gone), nullptr) << gone << " folds";
  for (const char* stays : {"Direct", "Model/Moved", "Model/Named", "Model/Tagged", "Model/Asleep", "Model/OtherLayer",
                            "Model/Marked", "Model/Off"})
    EXPECT_NE(unit->transform().Find(stays), nullptr) << stays << " stays an object";
  // Plain and Second on the model in their order, then the hand that was two levels below; the
  // grip on the part the animation moves.
  const auto onModel = model.gameObject().GetComponents<bf::MeshRenderer>();
  ASSERT_EQ(onModel.size(), 3u);
  ASSERT_NE(onModel[0]->partPose(), nullptr);
  EXPECT_EQ(onModel[0]->partPose(), onModel[1]->partPose()) << "equal poses are kept once";
  EXPECT_FALSE(onModel[0]->partPose()->chained);
  ASSERT_NE(onModel[2]->partPose(), nullptr);
  EXPECT_TRUE(onModel[2]->partPose()->chained) << "the arm's pose, then the hand's";
  EXPECT_EQ(unit->transform().Find("Model/Moved")->gameObject().GetComponents<bf::MeshRenderer>().size(), 1u);
  // The pointer still names its part, which is still there.
  EXPECT_EQ(unit->GetComponent<PartPointer>()->target.get(), &unit->transform().Find("Model/Named")->gameObject());

  // A copy drawn as the same template with every part an object.
  bf::GameObject* whole = Copy(false);
  ASSERT_NE(whole, nullptr);
  EXPECT_NE(whole->transform().Find("Model/Plain"), nullptr) << "without the setting nothing folds";
  whole->transform().setPosition(bf::Vector3(0, 0, 0));
  unit->transform().setPosition(bf::Vector3(0, 0, 0));
  bf::DrawList a, b;
  a.CollectObject(*unit);
  b.CollectObject(*whole);
  EXPECT_EQ(DrawDifferences(a, b), "");
}

TEST_F(LeafPartsOfFiles, EachCopyMovesItsOwnFoldedPartsWithTheirParent) {
  bf::GameObject* first = Copy(true);
  bf::GameObject* second = bf::Instantiate(*env.db->FindPrefab("Unit"));
  ASSERT_TRUE(first && second);
  bf::Transform& moved = *first->transform().Find("Model/Moved");
  bf::Transform& otherMoved = *second->transform().Find("Model/Moved");
  bf::MeshRenderer* grip = moved.gameObject().GetComponent<bf::MeshRenderer>();
  bf::MeshRenderer* otherGrip = otherMoved.gameObject().GetComponent<bf::MeshRenderer>();
  ASSERT_TRUE(grip && otherGrip);
  EXPECT_NE(grip, otherGrip);
  const bf::Vector3 before = bf::Vector3(grip->worldMatrix()[3]);
  moved.setLocalPosition(moved.localPosition() + bf::Vector3(2, 0, 0));
  EXPECT_NEAR(bf::Vector3(grip->worldMatrix()[3]).x - before.x, 2.0f, 1e-5f);
  EXPECT_TRUE(SameBits(otherGrip->worldMatrix(), otherMoved.localToWorldMatrix() * otherGrip->partPose()->first));
  EXPECT_NEAR(bf::Vector3(otherGrip->worldMatrix()[3]).x, before.x, 1e-5f) << "the other copy's grip stays";
}

}  // namespace
