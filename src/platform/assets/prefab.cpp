/*
 * Turns templates, held as JSON or as a function that builds them, into live object trees.
 * Instantiate goes through MakeCopy, which copies from a blueprint decoded once or, when template
 * code takes part, builds the tree anew with BuildPrefab and BuildObject; these two call each
 * other for templates placed inside templates. Each BuildPrefab call that gets as far as building
 * reads with a LoadContext of its own, runs its deferred work once the tree stands, and hands its
 * errors up to the caller's. FinishConstruction comes last, when the tree is complete and any
 * requested pose is set.
 */
#include "platform/assets/prefab.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/assets/asset_database.h"
#include "platform/assets/leaf_parts.h"
#include "platform/assets/prefab_blueprint.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"

namespace bf {

std::shared_ptr<Prefab> Prefab::FromJson(std::string name, json node, std::string file) {
  auto p = std::make_shared<Prefab>();
  p->name = std::move(name);
  p->node = std::make_shared<const json>(std::move(node));
  // Errors start with this text, so a template without a file still names itself: "template Tank:
  // /children/0: ...".
  p->file = file.empty() ? "template " + p->name : std::move(file);
  return p;
}

std::shared_ptr<Prefab> Prefab::FromCode(std::string name, std::function<void(GameObject&)> build) {
  auto p = std::make_shared<Prefab>();
  p->name = std::move(name);
  p->file = "template " + p->name;
  p->build = std::move(build);
  return p;
}

// Keeps the decoded blueprint until it no longer describes this template and database, then
// decodes again. fresh tells the caller that this call did the decoding, which is how MakeCopy
// logs a bad template once rather than for each copy.
const PrefabBlueprint& Prefab::Blueprint(AssetDatabase* assets, bool* fresh) const {
  const bool stale = !blueprint_ || !blueprint_->Describes(*this, assets);
  if (stale) blueprint_ = PrefabBlueprint::Decode(*this, assets);
  if (fresh) *fresh = stale;
  return *blueprint_;
}

void JsonCodec<PrefabRef>::Read(PrefabRef& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) {
    ctx.Error(path, "expected a template name, got " + JsonTypeName(j));
    return;
  }
  // The name is stored even when the lookup fails, so Instantiate can later say which template was
  // missing.
  out.name = j.get<std::string>();
  out.prefab = ctx.assets ? ctx.assets->FindPrefab(out.name) : nullptr;
  if (!out.prefab) ctx.Error(path, "no template named \"" + out.name + "\"");
}

// The root goes before the scene: BuildPrefab sets both, and a path in a template must resolve
// inside that template, not among the scene's objects.
GameObject* LoadContext::FindObject(const std::string& path) const {
  if (root) {
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  return scene ? scene->FindPath(path) : nullptr;
}

void LoadContext::RunDeferred() {
  for (size_t i = 0; i < deferred.size(); ++i) deferred[i](*this);
  deferred.clear();
}

namespace {

// Zero is a scale in use: a panel that grows in from nothing starts at 0.
const FieldRange kScaleRange = Range::Magnitude().AtMost(1e4);

// BuildObject reports any key not listed here as unknown, so a new object field has to be added to
// this list as well as read.
const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                              "scale", "components", "children", "prefab", "overrides"};

// Touches only the parts the node names. The same code reads a new object and an override of a
// placed one, so an absent key must leave the present value alone.
void readTransform(GameObject& o, const json& node, LoadContext& ctx, const std::string& path) {
  Transform& t = o.transform();
  if (node.contains("position")) {
    Vector3 p = t.localPosition();
    JsonCodec<Vector3>::Read(p, node["position"], ctx, path + "/position");
    t.setLocalPosition(p);
  }
  if (node.contains("rotation")) {
    Vector3 e(0);
    // Codecs report through ctx, so an unchanged error count is the sign that the value was read.
    // A rotation that failed to read is not applied.
    const size_t before = ctx.errors.size();
    JsonCodec<Vector3>::Read(e, node["rotation"], ctx, path + "/rotation");
    if (ctx.errors.size() == before) t.setLocalEulerAngles(e);
  }
  if (node.contains("scale")) {
    Vector3 s = t.localScale();
    const size_t before = ctx.errors.size();
    // A single number scales all axes: 2 becomes (2, 2, 2). The range looks at size only, so -1
    // passes and 20000 is reported.
    if (node["scale"].is_number()) {
      double uniform = 1;
      JsonCodec<double>::Read(uniform, node["scale"], ctx, path + "/scale");
      kScaleRange.Check(uniform, ctx, path + "/scale");
      s = Vector3(static_cast<float>(uniform));
    } else {
      JsonCodec<Vector3>::Read(s, node["scale"], ctx, path + "/scale");
      // Checked only if the vector was read, so one bad value does not draw a second error about
      // its range.
      if (ctx.errors.size() == before) RangeCheck<Vector3>::Check(s, kScaleRange, ctx, path + "/scale");
    }
    if (ctx.errors.size() == before) t.setLocalScale(s);
  }
}

void readHeader(GameObject& o, const json& node, LoadContext& ctx, const std::string& path) {
  if (node.contains("name")) {
    std::string name = o.name;
    JsonCodec<std::string>::Read(name, node["name"], ctx, path + "/name");
    o.name = name;
  }
  if (node.contains("tag")) {
    std::string tag;
    JsonCodec<std::string>::Read(tag, node["tag"], ctx, path + "/tag");
    // Without an asset database there is no tag list to check against, and the tag is taken as
    // given. An empty tag changes nothing.
    if (ctx.assets && !tag.empty() && !ctx.assets->IsTag(tag))
      ctx.Error(path + "/tag", "unknown tag \"" + tag + "\" (tags are listed in project.json)");
    else if (!tag.empty())
      o.tag = tag;
  }
  if (node.contains("layer")) {
    const json& l = node["layer"];
    if (l.is_string()) {
      // A layer name can only be resolved through the asset database; without one the index is -1
      // and the name is reported as unknown. Plain integers from 0 to 31 need no lookup.
      const int index = ctx.assets ? ctx.assets->LayerIndex(l.get<std::string>()) : -1;
      if (index < 0) ctx.Error(path + "/layer", "unknown layer \"" + l.get<std::string>() + "\"");
      else o.layer = index;
    } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
      o.layer = l.get<int>();
    } else {
      ctx.Error(path + "/layer", "expected a layer name, got " + JsonTypeName(l));
    }
  }
  if (node.contains("active")) {
    bool active = true;
    JsonCodec<bool>::Read(active, node["active"], ctx, path + "/active");
    o.SetActive(active);
  }
  readTransform(o, node, ctx, path);
}

void addComponents(GameObject& o, const json& list, LoadContext& ctx, const std::string& path) {
  if (!list.is_array()) {
    ctx.Error(path, "expected a list of components, got " + JsonTypeName(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    const std::string cpath = path + "/" + std::to_string(i);
    // A bad entry is reported and skipped, so one pass over the file can report faults in several
    // components.
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx.Error(cpath, "a component needs a \"type\" name");
      continue;
    }
    const std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(TypeKind::Component, type);
    if (!info) {
      ctx.Error(cpath + "/type", "unknown component type \"" + type + "\"");
      continue;
    }
    std::unique_ptr<Component> component = info->makeComponent();
    // The fields are filled in before the component joins the object, so it is never attached with
    // only its defaults.
    info->ReadFields(component.get(), c, ctx, cpath, {"type", "enabled"});
    if (c.contains("enabled")) {
      bool on = true;
      JsonCodec<bool>::Read(on, c["enabled"], ctx, cpath + "/enabled");
      component->setEnabled(on);
    }
    Component* raw = o.AddComponent(std::move(component));
    // The check runs later, from RunDeferred, when the siblings and children that follow this
    // component have been built too. The handle is asked again at that point, and a component that
    // is gone is skipped.
    Handle<Component> h(raw);
    ctx.deferred.push_back([h, info, cpath](LoadContext& cx) {
      if (Component* live = h.get()) info->RunChecks(live, cx, cpath);
    });
  }
}

// Field overrides on the objects of a placed template: [{"path": "Grid", "component": "GridManager",
// "set": {"cellSize": 2}}].
void applyOverrides(GameObject& root, const json& list, LoadContext& ctx, const std::string& path) {
  if (!list.is_array()) {
    ctx.Error(path, "expected a list of overrides, got " + JsonTypeName(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json& ov = list[i];
    const std::string opath = path + "/" + std::to_string(i);
    if (!ov.is_object()) {
      ctx.Error(opath, "expected an object, got " + JsonTypeName(ov));
      continue;
    }
    // A missing or empty path means the root of the placed template.
    const std::string target = ov.value("path", "");
    Transform* t = target.empty() ? &root.transform() : root.transform().Find(target);
    if (!t) {
      ctx.Error(opath + "/path", "no object at \"" + target + "\" in the template");
      continue;
    }
    GameObject& o = t->gameObject();
    // An entry may carry header fields such as "active" or "position" beside its component, or
    // without one; in that case it ends at the next line.
    readHeader(o, ov, ctx, opath);
    if (!ov.contains("component")) continue;
    const std::string type = ov["component"].is_string() ? ov["component"].get<std::string>() : "";
    Component* found = nullptr;
    // Takes the first component of the type, so when an object holds two of the same type an
    // override reaches only the earlier one.
    for (auto& c : o.components())
      if (c->typeName() == type) {
        found = c.get();
        break;
      }
    const TypeInfo* info = TypeRegistry::Get().Find(TypeKind::Component, type);
    if (!found || !info) {
      ctx.Error(opath + "/component", "the object \"" + o.name + "\" has no component \"" + type + "\"");
      continue;
    }
    if (ov.contains("set")) {
      if (ov["set"].is_object()) info->ReadFields(found, ov["set"], ctx, opath + "/set");
      else ctx.Error(opath + "/set", "expected an object, got " + JsonTypeName(ov["set"]));
    }
  }
}

}  // namespace

GameObject* BuildPrefab(const Prefab& prefab, Transform* parent, Scene& scene, LoadContext& outer,
                        const std::string& path) {
  // expanding holds the templates now being built, outermost first. If A places B and B places A,
  // the list is [A, B] when A comes up again, and the build stops here instead of recursing
  // without end.
  if (std::find(outer.expanding.begin(), outer.expanding.end(), prefab.name) != outer.expanding.end()) {
    outer.Error(path, "the template \"" + prefab.name + "\" contains itself");
    return nullptr;
  }
  if (outer.expanding.size() >= kMaxTemplateNesting) {
    outer.Error(path, "templates nest deeper than " + std::to_string(kMaxTemplateNesting) + " inside one another at \"" +
                          prefab.name + "\"");
    return nullptr;
  }
  // Returns nullptr without an error. The flag is what tells the caller that code was left out, as
  // opposed to a template that failed.
  if (prefab.build && outer.skipTemplateCode) {
    outer.templateCodeSkipped = true;
    return nullptr;
  }
  // A context of its own makes errors name the template's file and makes object paths start at the
  // template's root. The expanding list and object depth are carried over, so both limits count
  // across nested templates rather than starting again in each.
  LoadContext inner;
  inner.file = prefab.file;
  inner.assets = outer.assets;
  inner.scene = &scene;
  inner.expanding = outer.expanding;
  inner.objectDepth = outer.objectDepth;
  inner.skipTemplateCode = outer.skipTemplateCode;
  inner.expanding.push_back(prefab.name);
  GameObject* root = nullptr;
  if (prefab.build) {
    root = scene.CreateObject(prefab.name);
    // Construction begins before the object gets a parent or the template's code runs;
    // FoldLeafParts also does nothing on a root that is not under construction.
    root->BeginConstruction();
    if (parent) root->transform().SetParent(parent, false);
    prefab.build(*root);
  } else if (prefab.node) {
    root = BuildObject(*prefab.node, parent, scene, inner, "");
  }
  // Must be set before RunDeferred, since FindObject looks up paths from it.
  inner.root = root;
  if (root) inner.RunDeferred();
  // A template built whole (not one placed inside a scene, whose overrides may still name its
  // parts) keeps its parts that only draw on their parents where it asks for that.
  if (root && path.empty() && outer.expanding.empty() && inner.errors.empty()) FoldLeafParts(*root);
  // These errors already carry the inner file's name, so they are passed on unchanged.
  outer.errors.insert(outer.errors.end(), inner.errors.begin(), inner.errors.end());
  outer.templateCodeSkipped = outer.templateCodeSkipped || inner.templateCodeSkipped;
  return root;
}

// Most faults are recorded and the build goes on, so a returned object does not mean success:
// callers have to look at ctx.errors. nullptr comes back when the node is not an object or its
// template cannot be placed.
GameObject* BuildObject(const json& node, Transform* parent, Scene& scene, LoadContext& ctx, const std::string& path) {
  if (!node.is_object()) {
    ctx.Error(path, "expected an object description, got " + JsonTypeName(node));
    return nullptr;
  }
  for (auto it = node.begin(); it != node.end(); ++it)
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
      ctx.Error(path + "/" + it.key(), "unknown field \"" + it.key() + "\" of an object");

  GameObject* o = nullptr;
  if (node.contains("prefab")) {
    const json& pn = node["prefab"];
    if (!pn.is_string()) {
      ctx.Error(path + "/prefab", "expected a template name, got " + JsonTypeName(pn));
      return nullptr;
    }
    auto prefab = ctx.assets ? ctx.assets->FindPrefab(pn.get<std::string>()) : nullptr;
    if (!prefab) {
      ctx.Error(path + "/prefab", "no template named \"" + pn.get<std::string>() + "\"");
      return nullptr;
    }
    o = BuildPrefab(*prefab, parent, scene, ctx, path + "/prefab");
    // BuildPrefab has by now either reported the reason or noted skipped code, so nothing is added
    // here.
    if (!o) return nullptr;
  } else {
    o = scene.CreateObject("GameObject");
    o->BeginConstruction();
    if (parent) o->transform().SetParent(parent, false);
  }
  // On a placed template this node's header is applied over the values the template gave its root,
  // and its components and children are added to those the template brought.
  readHeader(*o, node, ctx, path);
  if (node.contains("components")) addComponents(*o, node["components"], ctx, path + "/components");
  if (node.contains("children")) {
    const json& kids = node["children"];
    if (!kids.is_array()) {
      ctx.Error(path + "/children", "expected a list of objects, got " + JsonTypeName(kids));
    } else if (ctx.objectDepth >= kMaxObjectDepth) {
      ctx.Error(path + "/children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    } else {
      // Raised only while the children are built. BuildPrefab copies the value into its inner
      // context, so the levels of a template placed here add to those above it.
      ++ctx.objectDepth;
      for (size_t i = 0; i < kids.size(); ++i)
        BuildObject(kids[i], &o->transform(), scene, ctx, path + "/children/" + std::to_string(i));
      --ctx.objectDepth;
    }
  }
  // Applied last, so an override path can also name a child that this same node added.
  if (node.contains("overrides")) applyOverrides(*o, node["overrides"], ctx, path + "/overrides");
  return o;
}

// Answers from the JSON alone, without building anything. It looks at the root's own components,
// then follows the root's "prefab" from template to template.
bool TemplateRootHas(const Prefab& prefab, const std::string& componentType, AssetDatabase* assets) {
  const Prefab* current = &prefab;
  // Owns the template that current points into while its node is being read.
  std::shared_ptr<const Prefab> placed;
  // The limit on hops also ends the walk when templates place each other in a circle; the answer
  // is then false.
  for (size_t hops = 0; hops <= kMaxTemplateNesting; ++hops) {
    // A template without JSON cannot be examined without running it, so the answer is a cautious
    // yes.
    if (!current->node) return true;
    const json& node = *current->node;
    if (!node.is_object()) return false;
    if (auto list = node.find("components"); list != node.end() && list->is_array())
      for (const json& c : *list)
        if (c.is_object() && c.value("type", json()).is_string() && c["type"].get<std::string>() == componentType)
          return true;
    auto inner = node.find("prefab");
    if (inner == node.end() || !inner->is_string() || !assets) return false;
    placed = assets->FindPrefab(inner->get<std::string>());
    if (!placed) return false;
    current = placed.get();
  }
  return false;
}

namespace {

// A copy of prefab under parent, not yet constructed: from the template as read once, or built
// from its description when code of a template takes part. nullptr, with one log line, on a bad
// template; a template read once reports its errors when it is read, not again for each copy.
GameObject* MakeCopy(const Prefab& prefab, const std::string& shownName, Transform* parent, Scene& scene) {
  AssetDatabase* assets = AssetDatabase::Find();
  bool fresh = false;
  const PrefabBlueprint& blueprint = prefab.Blueprint(assets, &fresh);
  if (blueprint.copyable()) {
    if (!blueprint.errors().empty()) {
      if (fresh) Debug::Log("Cannot make a copy of \"" + shownName + "\": " + blueprint.errors().front());
      return nullptr;
    }
    return blueprint.Copy(parent, scene);
  }
  LoadContext ctx;
  ctx.file = prefab.file;
  ctx.assets = assets;
  ctx.scene = &scene;
  // The empty path and empty expanding list mark a template built whole, which is when BuildPrefab
  // folds its leaf parts.
  GameObject* root = BuildPrefab(prefab, parent, scene, ctx, "");
  if (!ctx.ok()) {
    Debug::Log("Cannot make a copy of \"" + shownName + "\": " + ctx.errors.front());
    // Errors can leave a partly built tree behind; it is destroyed here so that no caller receives
    // it.
    if (root) Engine::current().DestroyImmediate(root);
    return nullptr;
  }
  return root;
}

// A copy goes into its parent's scene, or into the active one when there is no parent or the
// parent has no scene.
Scene& SceneFor(Transform* parent) {
  return parent && parent->gameObject().scene() ? *parent->gameObject().scene() : Engine::current().activeScene();
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  GameObject* root = MakeCopy(prefab, prefab.name, parent, SceneFor(parent));
  if (!root) return nullptr;
  // Run only on a complete tree; a failed copy has already returned above.
  Engine::current().FinishConstruction(*root);
  return root;
}

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
  if (!prefab.prefab) {
    Debug::Log("Cannot make a copy of a missing template \"" + prefab.name + "\"");
    return nullptr;
  }
  GameObject* root = MakeCopy(*prefab.prefab, prefab.prefab->name, parent, SceneFor(parent));
  if (!root) return nullptr;
  Engine::current().FinishConstruction(*root);
  return root;
}

// The given position and rotation replace those the template set on its root; its scale is kept.
GameObject* Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!prefab.prefab) {
    Debug::Log("Cannot make a copy of a missing template \"" + prefab.name + "\"");
    return nullptr;
  }
  GameObject* root = MakeCopy(*prefab.prefab, prefab.name, parent, SceneFor(parent));
  if (!root) return nullptr;
  // The pose is set before the creation hooks, so they see where the copy stands.
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  Engine::current().FinishConstruction(*root);
  return root;
}

}  // namespace bf
