// Copies of a template are made from the template as read once: they must be what walking the
// template's JSON for each copy made, with references into the template pointing into the copy,
// and they must follow the template when code changes it after it was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "asset_fixture.h"
#include "platform/assets/prefab.h"
#include "platform/assets/prefab_blueprint.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"

namespace {

struct CopyPost {
  std::string label;
  bf::Handle<bf::GameObject> spot;
};

// Every kind of reference a template can hold into itself, and a member no file sets.
struct CopyProbe : bf::Component {
  int count = 1;
  bf::Handle<bf::GameObject> target;
  bf::Handle<CopyProbe> peer;
  std::vector<bf::Handle<bf::GameObject>> route;
  std::vector<CopyPost> posts;
  bf::PrefabRef spawn;
  int madeInConstructor = 42;
};

// A component only a template made in code adds, with a value only that code sets.
struct CodeMark : bf::Component {
  int stamp = 0;
};

}  // namespace

BF_RECORD_CODEC(CopyPost);
BF_RECORD(CopyPost) { t.field("label", &CopyPost::label).field("spot", &CopyPost::spot); }
BF_COMPONENT(CopyProbe) {
  t.field("count", &CopyProbe::count)
      .field("target", &CopyProbe::target)
      .field("peer", &CopyProbe::peer)
      .field("route", &CopyProbe::route)
      .field("posts", &CopyProbe::posts)
      .field("spawn", &CopyProbe::spawn);
}

namespace {

// Objects of one tree to those of another of the same shape, walked side by side.
class TreeMatch final : public bf::Counterparts {
 public:
  void Pair(const bf::Object* from, bf::Object* to) { map_[from] = to; }
  bf::Object* Of(const bf::Object* original) const override {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::map<const bf::Object*, bf::Object*> map_;
};

std::vector<const bf::TypeInfo*> Levels(const std::string& type) {
  std::vector<const bf::TypeInfo*> out;
  for (const bf::TypeInfo* info = bf::TypeRegistry::Get().Find(bf::TypeKind::Component, type); info;)
    out.push_back(info), info = info->base != std::type_index(typeid(void)) ? bf::TypeRegistry::Get().FindByType(info->base) : nullptr;
  return out;
}

void PairTrees(const bf::GameObject& a, bf::GameObject& b, TreeMatch& match) {
  match.Pair(&a, &b);
  const auto& ka = a.transform().children();
  const auto& kb = b.transform().children();
  if (ka.size() != kb.size()) return;
  for (size_t i = 0; i < ka.size(); ++i) PairTrees(ka[i]->gameObject(), kb[i]->gameObject(), match);
  if (a.components().size() != b.components().size()) return;
  for (size_t i = 0; i < a.components().size(); ++i) match.Pair(a.components()[i].get(), b.components()[i].get());
}

// How the two trees differ ("" when they do not): shape, headers, poses, components and every
// registered field. References count as equal when b's names the counterpart of a's target.
// `references` counts the fields that held a reference into a's own tree.
std::string Differences(const bf::GameObject& a, const bf::GameObject& b, const TreeMatch& match, int& references,
                        const std::string& at) {
  std::string out;
  auto differ = [&](const std::string& what) { out += at + ": " + what + "\n"; };
  if (a.name != b.name) differ("name " + a.name + " / " + b.name);
  if (a.tag != b.tag) differ("tag");
  if (a.layer != b.layer) differ("layer");
  if (a.activeSelf() != b.activeSelf()) differ("active");
  if (a.transform().localPosition() != b.transform().localPosition()) differ("position");
  if (a.transform().localRotation() != b.transform().localRotation()) differ("rotation");
  if (a.transform().localScale() != b.transform().localScale()) differ("scale");
  if (a.components().size() != b.components().size()) {
    differ("component count");
    return out;
  }
  for (size_t i = 0; i < a.components().size(); ++i) {
    const bf::Component& ca = *a.components()[i];
    const bf::Component& cb = *b.components()[i];
    const std::string cat = at + "/" + ca.typeName();
    if (ca.typeName() != cb.typeName() || typeid(ca) != typeid(cb)) {
      out += cat + ": type " + cb.typeName() + "\n";
      continue;
    }
    if (ca.enabled() != cb.enabled()) out += cat + ": enabled\n";
    const void* pa = &ca;
    const void* pb = &cb;
    const auto levels = Levels(ca.typeName());
    EXPECT_FALSE(levels.empty()) << cat;
    for (size_t level = 0; level < levels.size(); ++level) {
      if (level > 0) {
        pa = levels[level - 1]->toBase(const_cast<void*>(pa));
        pb = levels[level - 1]->toBase(const_cast<void*>(pb));
      }
      for (const bf::FieldInfo& field : levels[level]->fields) {
        if (!field.same(pa, pb, match)) out += cat + "." + field.name + ": differs\n";
        // Whether a's value refers into a's tree: remapping it through the match would move it.
        struct Spy final : bf::Counterparts {
          const TreeMatch& m;
          mutable bool hit = false;
          explicit Spy(const TreeMatch& match) : m(match) {}
          bf::Object* Of(const bf::Object* o) const override {
            hit = hit || m.Of(o) != nullptr;
            return nullptr;
          }
        } spy(match);
        field.remap(const_cast<void*>(pa), spy);
        if (spy.hit) ++references;
      }
    }
  }
  const auto& ka = a.transform().children();
  const auto& kb = b.transform().children();
  if (ka.size() != kb.size()) return out + at + ": child count\n";
  for (size_t i = 0; i < ka.size(); ++i)
    out += Differences(ka[i]->gameObject(), kb[i]->gameObject(), match, references, at + "/" + ka[i]->gameObject().name);
  return out;
}

// The template's copy against what walking its JSON builds, both without any hook run.
std::string CopyAgainstWalk(const bf::Prefab& prefab, bf::AssetDatabase* assets, int& references) {
  bf::Scene walked("walked"), copied("copied");
  bf::LoadContext ctx;
  ctx.file = prefab.file;
  ctx.assets = assets;
  ctx.scene = &walked;
  bf::GameObject* built = bf::BuildPrefab(prefab, nullptr, walked, ctx, "");
  if (!ctx.ok() || !built) return "the walk fails: " + (ctx.ok() ? std::string("nothing built") : ctx.errors.front());
  const bf::PrefabBlueprint& blueprint = prefab.Blueprint(assets);
  if (!blueprint.copyable()) return "not copyable";
  bf::GameObject* copy = blueprint.Copy(nullptr, copied);
  if (!copy) return "no copy";
  TreeMatch match;
  PairTrees(*built, *copy, match);
  if (copy == blueprint.prototype() || copy->scene() != &copied) return "the copy is not a copy";
  return Differences(*built, *copy, match, references, prefab.name);
}

class TemplateCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    bf::Debug::SetEcho(false);
    bf::Debug::ClearRecent();
  }
  void TearDown() override { bf::Debug::SetEcho(true); }
};

TEST_F(TemplateCopies, EveryUnitTemplateCopiesAsItsJsonBuilds) {
  bftest::GameAssets game;
  int templates = 0, references = 0;
  for (const std::string& name : bftest::GameAssets::UnitTemplates()) {
    SCOPED_TRACE(name);
    auto prefab = game.db->FindPrefab(name);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(CopyAgainstWalk(*prefab, game.db, references), "");
    ++templates;
  }
  EXPECT_GE(templates, 20);
  // The cannon aims by its barrel and muzzle: references into the template were compared too.
  EXPECT_GT(references, 0);
}

class TemplateCopiesOfFiles : public TemplateCopies {
 protected:
  bftest::AssetEngine env;
  void Write(const std::string& name, const std::string& text) { env.files.Write("prefabs/" + name + ".json", text); }
  std::shared_ptr<const bf::Prefab> Find(const std::string& name) { return env.db->FindPrefab(name); }
  static const char* Probe() {
    return R"({"name": "Post", "components": [
        {"type": "CopyProbe", "count": 3, "target": "Body/Head", "peer": "Body", "route": [".", "Body", "Body/Head"],
         "posts": [{"label": "gate", "spot": "Body/Head"}, {"label": "none"}], "spawn": "Spark"}],
      "children": [{"name": "Body", "active": false, "position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [1, 2, 1],
                    "components": [{"type": "CopyProbe", "peer": "..", "enabled": false}],
                    "children": [{"name": "Head", "tag": "Enemy", "layer": "Units"}]},
                   {"prefab": "Spark", "name": "Slot",
                    "overrides": [{"component": "CopyProbe", "set": {"count": 9, "target": "Slot"}}]}]})";
  }
};

TEST_F(TemplateCopiesOfFiles, EveryKindOfReferencePointsIntoItsOwnCopy) {
  Write("Spark", R"({"name": "Spark", "components": [{"type": "CopyProbe", "count": 5, "target": "Glow"}],
                     "children": [{"name": "Glow"}]})");
  // The probe's body refers to its parent by the path "..", which no template has: an error.
  Write("Post", Probe());
  Write("Good", std::string(Probe()).replace(std::string(Probe()).find(R"("peer": "..", )"), 14, ""));
  env.install();
  int references = 0;
  EXPECT_EQ(CopyAgainstWalk(*Find("Good"), env.db, references), "");
  // The root probe's target, peer, route and posts, and the target the override gives the slot.
  EXPECT_EQ(references, 5);

  bf::GameObject* first = bf::Instantiate(*Find("Good"));
  bf::GameObject* second = bf::Instantiate(*Find("Good"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (bf::GameObject* copy : {first, second}) {
    auto* probe = copy->GetComponent<CopyProbe>();
    bf::GameObject* body = &copy->transform().Find("Body")->gameObject();
    bf::GameObject* head = &copy->transform().Find("Body/Head")->gameObject();
    bf::GameObject* slot = &copy->transform().Find("Slot")->gameObject();
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->madeInConstructor, 42);
    EXPECT_EQ(probe->target.get(), head);
    EXPECT_EQ(probe->peer.get(), body->GetComponent<CopyProbe>());
    EXPECT_EQ(probe->route, (std::vector<bf::Handle<bf::GameObject>>{copy, body, head}));
    ASSERT_EQ(probe->posts.size(), 2u);
    EXPECT_EQ(probe->posts[0].spot.get(), head);
    EXPECT_FALSE(probe->posts[1].spot);
    EXPECT_EQ(probe->spawn.prefab, Find("Spark"));
    EXPECT_FALSE(body->GetComponent<CopyProbe>()->enabled());
    EXPECT_FALSE(body->activeSelf());
    // The placed template's own reference and the override's both resolve in the copy.
    EXPECT_EQ(slot->GetComponent<CopyProbe>()->count, 9);
    EXPECT_EQ(slot->GetComponent<CopyProbe>()->target.get(), slot);
  }
  EXPECT_NE(first->GetComponent<CopyProbe>()->target.get(), second->GetComponent<CopyProbe>()->target.get());
}

TEST_F(TemplateCopiesOfFiles, ErrorsAreReportedOnceWithFileAndPath) {
  Write("Spark", R"({"name": "Spark", "components": [{"type": "CopyProbe"}]})");
  Write("Post", Probe());
  Write("Bad", R"({"name": "Bad", "components": [{"type": "CopyProbe", "count": "many"}]})");
  env.install();
  const bf::PrefabRef bad{"Bad", Find("Bad")};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bf::Instantiate(bad), nullptr);
  EXPECT_EQ(bf::Instantiate(*Find("Post")), nullptr);
  EXPECT_EQ(bf::Instantiate(*Find("Post")), nullptr);
  EXPECT_EQ(bf::Instantiate(bad, bf::Vector3(1, 0, 0), bf::Quaternion(1, 0, 0, 0)), nullptr);
  const std::vector<std::string> expected = {
      R"(Cannot make a copy of "Bad": prefabs/Bad.json: /components/0/count: expected an integer, got a string)",
      R"(Cannot make a copy of "Post": prefabs/Post.json: /children/0/components/0/peer: no object at "..")"};
  EXPECT_EQ(bf::Debug::RecentLines(), expected);
  // Nothing of a refused copy is left in the scene.
  EXPECT_EQ(env.engine.activeScene().objectCount(), 0u);
}

TEST_F(TemplateCopiesOfFiles, TemplatesChangedInCodeAfterReadingAreHonoured) {
  Write("Spark", R"({"name": "Spark", "components": [{"type": "CopyProbe", "count": 5}]})");
  Write("Holder", R"({"name": "Holder", "components": [{"type": "CopyProbe", "spawn": "Spark"}],
                      "children": [{"prefab": "Spark", "name": "Inner"}]})");
  env.install();
  auto countsOf = [](bf::GameObject* copy) {
    return std::pair(copy->transform().Find("Inner")->gameObject().GetComponent<CopyProbe>()->count,
                     copy->GetComponent<CopyProbe>()->spawn.prefab);
  };
  bf::GameObject* before = bf::Instantiate(*Find("Holder"));
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(countsOf(before), std::pair(5, Find("Spark")));

  // A template placed inside another, and named by a field, replaced in code.
  auto replaced = bf::Prefab::FromJson("Spark", nlohmann::json::parse(R"({"name": "Spark", "components": [{"type": "CopyProbe", "count": 7}]})"));
  env.db->AddPrefab(replaced);
  bf::GameObject* after = bf::Instantiate(*Find("Holder"));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(countsOf(after), std::pair(7, std::shared_ptr<const bf::Prefab>(replaced)));

  // A template given another description in code.
  auto own = bf::Prefab::FromJson("Own", nlohmann::json::parse(R"({"name": "One", "components": [{"type": "CopyProbe", "count": 1}]})"));
  EXPECT_EQ(bf::Instantiate(*own)->GetComponent<CopyProbe>()->count, 1);
  own->node = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"name": "Two", "components": [{"type": "CopyProbe", "count": 2}]})"));
  bf::GameObject* redescribed = bf::Instantiate(*own);
  EXPECT_EQ(redescribed->name, "Two");
  EXPECT_EQ(redescribed->GetComponent<CopyProbe>()->count, 2);

  // A bad template replaced by a good one is copied from then on.
  Write("Broken", R"({"name": "Broken", "components": [{"type": "CopyProbe", "count": true}]})");
  EXPECT_EQ(bf::Instantiate(*Find("Broken")), nullptr);
  env.db->AddPrefab(bf::Prefab::FromJson("Broken", nlohmann::json::parse(R"({"name": "Mended"})")));
  ASSERT_NE(bf::Instantiate(*Find("Broken")), nullptr);
}

TEST_F(TemplateCopiesOfFiles, ATemplateMadeInCodeRunsItsCodeForEachCopy) {
  int runs = 0;
  env.install();
  env.db->AddPrefab(bf::Prefab::FromCode("Stamped", [&runs](bf::GameObject& root) {
    root.AddComponent<CodeMark>()->stamp = ++runs;
  }));
  env.db->AddPrefab(bf::Prefab::FromJson("Frame", nlohmann::json::parse(
      R"({"name": "Frame", "components": [{"type": "CopyProbe", "target": "Picture"}],
          "children": [{"prefab": "Stamped", "name": "Picture"}]})")));
  for (int copy = 1; copy <= 2; ++copy) {
    bf::GameObject* made = bf::Instantiate(*Find("Frame"));
    ASSERT_NE(made, nullptr);
    bf::GameObject* picture = &made->transform().Find("Picture")->gameObject();
    ASSERT_NE(picture->GetComponent<CodeMark>(), nullptr);
    EXPECT_EQ(picture->GetComponent<CodeMark>()->stamp, copy);
    EXPECT_EQ(made->GetComponent<CopyProbe>()->target.get(), picture);
  }
  EXPECT_EQ(runs, 2);
}

}  // namespace
