#pragma once
// Templates: a tree of objects with components, described in JSON (or built in code), from
// which copies are made at run time.
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/codec.h"
#include "platform/core/engine.h"

namespace bf {

class AssetDatabase;
class PrefabBlueprint;

class Prefab {
 public:
  std::string name;
  std::string file;  // where the JSON came from, for messages
  std::shared_ptr<const json> node;  // the root object's description (empty for one made in code)
  std::function<void(GameObject& root)> build;  // a template made in code instead of JSON

  static std::shared_ptr<Prefab> FromJson(std::string name, json node, std::string file = "");
  static std::shared_ptr<Prefab> FromCode(std::string name, std::function<void(GameObject& root)> build);

  // The template as read once against assets, from which copies are made; read again when it
  // no longer describes this template (see PrefabBlueprint::Describes). `fresh` tells whether
  // this call read it.
  const PrefabBlueprint& Blueprint(AssetDatabase* assets, bool* fresh = nullptr) const;

 private:
  mutable std::shared_ptr<PrefabBlueprint> blueprint_;
};

// A reference to a template by name, found when the field is read.
struct PrefabRef {
  std::string name;
  std::shared_ptr<const Prefab> prefab;
  explicit operator bool() const { return prefab != nullptr; }
  bool operator==(const PrefabRef&) const = default;
};

template <>
struct JsonCodec<PrefabRef> {
  static void Read(PrefabRef& out, const json& j, LoadContext& ctx, const std::string& path);
};

// Whether the root object a template makes carries a component of that type name, looking
// through a root that places another template. A template made in code cannot be looked into and
// counts as carrying it.
bool TemplateRootHas(const Prefab& prefab, const std::string& componentType, AssetDatabase* assets);

// Limits on what a file can make: templates placed inside templates, and objects below objects
// (counted across the templates they come from), so no data drives the builder's recursion deep.
inline constexpr size_t kMaxTemplateNesting = 16;
inline constexpr int kMaxObjectDepth = 48;

// A copy of the template, under parent (or at the root of the active scene). Creation hooks run
// at once; start-up before its first frame. Returns nullptr on a bad template, with a log line
// naming its first error when the template is read (once; see PrefabBlueprint).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Builds one object description (and its children) without running any hook. Errors go to ctx.
GameObject* BuildObject(const json& node, Transform* parent, Scene& scene, LoadContext& ctx,
                        const std::string& path);
// Builds a whole template under parent in scene, with its own reference scope.
GameObject* BuildPrefab(const Prefab& prefab, Transform* parent, Scene& scene, LoadContext& outer,
                        const std::string& path);

}  // namespace bf
