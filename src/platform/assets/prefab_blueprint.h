#pragma once
// A template read once. Its JSON is walked a single time, by the same builder that loads scenes,
// into prototype objects that belong to no running scene and never run a hook; every copy is then
// made from them: the objects with their names, tags, layers, activity and local poses, and each
// component made by its factory and given the prototype's registered fields by assignment, with
// references into the template pointed at the copy's own objects. Errors of the template are
// found while it is read, once, with the file and JSON path as always.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bf {

class AssetDatabase;
class Component;
class GameObject;
class Object;
class Prefab;
struct PartPose;
class Scene;
class Transform;
struct TypeInfo;
struct FieldInfo;

class PrefabBlueprint {
 public:
  // Reads prefab against assets (which may be null), as Instantiate would build it.
  static std::shared_ptr<PrefabBlueprint> Decode(const Prefab& prefab, AssetDatabase* assets);
  ~PrefabBlueprint();
  PrefabBlueprint(const PrefabBlueprint&) = delete;
  PrefabBlueprint& operator=(const PrefabBlueprint&) = delete;

  // Whether this blueprint still describes prefab as read against assets: a template replaced
  // or added since (AddPrefab), a prefab given another description, or another assets folder
  // calls for reading it again.
  bool Describes(const Prefab& prefab, const AssetDatabase* assets) const;

  // The errors of the template, each "file: /json/path: what"; empty when it is good.
  const std::vector<std::string>& errors() const { return errors_; }
  // False when a template made in code takes part: its code runs for each copy, so each copy is
  // built from the description instead.
  bool copyable() const { return copyable_; }
  // The prototype's root (no hook has run on it); nullptr for a bad or code-made template.
  const GameObject* prototype() const { return root_; }

  // A copy under parent (or at the root of scene), under construction: no hook has run yet.
  // nullptr when the template makes nothing.
  GameObject* Copy(Transform* parent, Scene& scene) const;

  // Drops the prototypes, and so every reference they hold to templates and assets: the assets
  // folder they were read against is going away.
  void Release();

 private:
  PrefabBlueprint() = default;
  void Index();
  void DropPrototypes();

  struct Part {
    const GameObject* source = nullptr;
    int parent = -1;  // index of the parent part; -1 for the root
  };
  struct Piece {
    const Component* source = nullptr;
    int object = -1;                       // index of its part
    std::vector<const TypeInfo*> levels;   // its type, then each registered base
    std::vector<std::pair<size_t, const FieldInfo*>> references;  // (level, field) that refer into the template
    const PartPose* partPose = nullptr;  // of a renderer that draws a part kept on its parent
  };
  // One step of making a copy, in the order the template's builder made them, so a copy's objects
  // and components are created in the same order as when each copy walked the JSON.
  struct Step {
    bool isPart = true;
    int index = 0;
  };

  std::unique_ptr<Scene> prototypes_;
  const GameObject* root_ = nullptr;
  std::vector<std::string> errors_;
  bool copyable_ = true;
  std::vector<Part> parts_;    // pre-order
  std::vector<Piece> pieces_;  // by part, in each object's component order
  std::vector<Step> steps_;
  // Every prototype object and component, sorted, with its slot in a copy: parts first, then pieces.
  std::vector<std::pair<const Object*, size_t>> slots_;

  // What it was read from.
  const void* node_ = nullptr;
  std::string name_, file_;
  uint64_t revision_ = 0;
  bool madeInCode_ = false;
  bool released_ = false;
};

}  // namespace bf
