/*
 * Reads a template once into prototype objects in a scene of its own, flattens them into index
 * tables, and makes later copies from those tables without walking the JSON again. Decode builds
 * the prototypes and, if no error came up, has Index list the objects, their components, the
 * fields that refer into the template and the order of creation. Copy replays that order into one
 * array, objects first and components after them, and uses positions in it to link the new
 * objects. The tables hold raw pointers to the prototypes, so both are dropped together.
 */
#include "platform/assets/prefab_blueprint.h"

#include <algorithm>
#include <typeinfo>

#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/assets/registry.h"
#include "platform/render/mesh_renderer.h"

namespace bf {

namespace {

// Without a database the revision counts as 0, so a template read with none still matches a later
// call that passes none.
uint64_t RevisionOf(const AssetDatabase* assets) { return assets ? assets->revision() : 0; }

// The counterparts within one copy: a prototype's slot, found by binary search, in `made`.
class CopySlots final : public Counterparts {
 public:
  CopySlots(const std::vector<std::pair<const Object*, size_t>>& slots, const std::vector<Object*>& made)
      : slots_(slots), made_(made) {}
  Object* Of(const Object* original) const override {
    // lower_bound gives the first slot not below the address, which may belong to another object;
    // the equality test turns anything outside the template into nullptr.
    auto it = std::lower_bound(slots_.begin(), slots_.end(), original,
                               [](const std::pair<const Object*, size_t>& s, const Object* o) { return s.first < o; });
    return it != slots_.end() && it->first == original ? made_[it->second] : nullptr;
  }

 private:
  const std::vector<std::pair<const Object*, size_t>>& slots_;
  const std::vector<Object*>& made_;
};

// Asked at reading time which fields refer into the template: it notes the question and
// changes nothing.
class ReferenceFinder final : public Counterparts {
 public:
  explicit ReferenceFinder(const std::vector<std::pair<const Object*, size_t>>& slots) : slots_(slots) {}
  Object* Of(const Object* original) const override {
    // Only addresses are compared, so the 0 paired with the original is a mere filler.
    if (std::binary_search(slots_.begin(), slots_.end(), std::pair<const Object*, size_t>(original, 0),
                           [](const auto& a, const auto& b) { return a.first < b.first; }))
      found = true;
    return nullptr;
  }
  // Mutable because Of is const in the interface. It is never reset, so each field needs a finder
  // of its own.
  mutable bool found = false;

 private:
  const std::vector<std::pair<const Object*, size_t>>& slots_;
};

}  // namespace

PrefabBlueprint::~PrefabBlueprint() = default;

std::shared_ptr<PrefabBlueprint> PrefabBlueprint::Decode(const Prefab& prefab, AssetDatabase* assets) {
  std::shared_ptr<PrefabBlueprint> blueprint(new PrefabBlueprint());
  blueprint->node_ = prefab.node.get();
  blueprint->name_ = prefab.name;
  blueprint->file_ = prefab.file;
  // Taken before the build starts, so if the revision moves while the template is read, Describes
  // fails and it is read again.
  blueprint->revision_ = RevisionOf(assets);
  blueprint->madeInCode_ = static_cast<bool>(prefab.build);
  if (prefab.build) {
    blueprint->copyable_ = false;
    return blueprint;
  }
  blueprint->prototypes_ = std::make_unique<Scene>("template " + prefab.name);
  LoadContext ctx;
  ctx.file = prefab.file;
  ctx.assets = assets;
  ctx.scene = blueprint->prototypes_.get();
  ctx.skipTemplateCode = true;
  GameObject* root = BuildPrefab(prefab, nullptr, *blueprint->prototypes_, ctx, "");
  if (ctx.templateCodeSkipped) {
    // What it found is incomplete without that code; each copy is built whole instead.
    blueprint->prototypes_.reset();
    blueprint->copyable_ = false;
    return blueprint;
  }
  blueprint->errors_ = std::move(ctx.errors);
  // A single error discards the whole root: Copy then returns nullptr, while the errors stay
  // available.
  blueprint->root_ = blueprint->errors_.empty() ? root : nullptr;
  if (blueprint->root_) blueprint->Index();
  // Index may give up halfway and leave its tables partly filled, so they are cleared here along
  // with the prototypes.
  if (!blueprint->root_ || !blueprint->copyable_) {
    blueprint->DropPrototypes();
    return blueprint;
  }
  if (assets) assets->Track(blueprint);
  return blueprint;
}

void PrefabBlueprint::Index() {
  // An explicit stack gives pre-order; children are pushed in reverse so that the first sibling is
  // popped first. A root with children A and B, where A has a child C, becomes root, A, C, B with
  // parents -1, 0, 1, 0. Copy relies on this for sibling order and on the root being part 0.
  std::vector<std::pair<const GameObject*, int>> stack{{root_, -1}};
  while (!stack.empty()) {
    auto [object, parent] = stack.back();
    stack.pop_back();
    parts_.push_back({object, parent});
    const auto& kids = object->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(&(*it)->gameObject(), static_cast<int>(parts_.size() - 1));
  }
  for (size_t p = 0; p < parts_.size(); ++p)
    for (const auto& component : parts_[p].source->components()) {
      Piece piece;
      piece.source = component.get();
      piece.object = static_cast<int>(p);
      const Component& made = *component;
      const TypeInfo* info = TypeRegistry::Get().Find(TypeKind::Component, made.typeName());
      // The name must lead to the exact dynamic type: a class derived from a registered one but
      // carrying its name would otherwise be copied as the base.
      if (!info || info->type != std::type_index(typeid(made))) {
        // Only the registry's factory and fields are known here; anything else is built whole.
        copyable_ = false;
        return;
      }
      // The most derived type comes first; the climb ends at a type without a base or at a base
      // that is not registered.
      for (const TypeInfo* level = info; level;) {
        piece.levels.push_back(level);
        level = level->base != std::type_index(typeid(void)) ? TypeRegistry::Get().FindByType(level->base) : nullptr;
      }
      if (auto* renderer = dynamic_cast<const MeshRenderer*>(&made)) piece.partPose = renderer->partPose();
      pieces_.push_back(std::move(piece));
    }

  for (size_t p = 0; p < parts_.size(); ++p) slots_.emplace_back(parts_[p].source, p);
  // With 3 parts and 2 pieces, slots 0 to 2 are objects and 3 to 4 components, the same layout as
  // `made` in Copy.
  for (size_t c = 0; c < pieces_.size(); ++c) slots_.emplace_back(pieces_[c].source, parts_.size() + c);
  std::sort(slots_.begin(), slots_.end());

  // The fields whose values refer into the template: only these are pointed at a copy's objects.
  for (Piece& piece : pieces_) {
    void* at = const_cast<Component*>(piece.source);
    for (size_t level = 0; level < piece.levels.size(); ++level) {
      // A base's fields expect the address of the base subobject, so the pointer is converted one
      // level at a time.
      if (level > 0) at = piece.levels[level - 1]->toBase(at);
      for (const FieldInfo& field : piece.levels[level]->fields) {
        ReferenceFinder finder(slots_);
        field.remap(at, finder);  // the finder names no counterpart, so nothing changes
        // The pointer leads into the registry's own field vector, so a type must not gain fields
        // once a template using it has been read.
        if (finder.found) piece.references.emplace_back(level, &field);
      }
    }
  }

  // Objects and components come to be in the order the builder made the prototypes.
  for (size_t p = 0; p < parts_.size(); ++p) steps_.push_back({true, static_cast<int>(p)});
  for (size_t c = 0; c < pieces_.size(); ++c) steps_.push_back({false, static_cast<int>(c)});
  // Ids 10 for the root, 11 for its component and 12 for a child give the steps part 0, piece 0,
  // part 1.
  std::stable_sort(steps_.begin(), steps_.end(), [this](const Step& a, const Step& b) {
    const Object* x = a.isPart ? static_cast<const Object*>(parts_[a.index].source) : pieces_[a.index].source;
    const Object* y = b.isPart ? static_cast<const Object*>(parts_[b.index].source) : pieces_[b.index].source;
    return x->instanceId() < y->instanceId();
  });
}

bool PrefabBlueprint::Describes(const Prefab& prefab, const AssetDatabase* assets) const {
  // The JSON is compared by address, not by content, so an equal but separate document counts as a
  // change. The released flag is needed because Release leaves the other values as they were.
  return !released_ && node_ == prefab.node.get() && revision_ == RevisionOf(assets) && name_ == prefab.name &&
         file_ == prefab.file && madeInCode_ == static_cast<bool>(prefab.build);
}

void PrefabBlueprint::Release() {
  released_ = true;
  DropPrototypes();
}

void PrefabBlueprint::DropPrototypes() {
  root_ = nullptr;
  parts_.clear();
  pieces_.clear();
  steps_.clear();
  slots_.clear();
  prototypes_.reset();
}

GameObject* PrefabBlueprint::Copy(Transform* parent, Scene& scene) const {
  if (!root_ || !copyable_) return nullptr;
  std::vector<Object*> made(parts_.size() + pieces_.size(), nullptr);
  std::vector<std::unique_ptr<Component>> components(pieces_.size());
  for (const Step& step : steps_) {
    if (step.isPart) {
      const GameObject& source = *parts_[step.index].source;
      GameObject* object = scene.CreateObject(source.name);
      // Nothing in Copy ends this construction; the caller receives the objects still in that
      // state.
      object->BeginConstruction();
      made[step.index] = object;
    } else {
      const Piece& piece = pieces_[step.index];
      components[step.index] = piece.levels.front()->makeComponent();
      made[parts_.size() + step.index] = components[step.index].get();
    }
  }
  // The hierarchy in sibling order, each object as its prototype stands.
  for (size_t p = 0; p < parts_.size(); ++p) {
    const GameObject& source = *parts_[p].source;
    auto* object = static_cast<GameObject*>(made[p]);
    // Only the root has parent -1; it goes under the caller's parent, or stays without one when
    // that is null.
    Transform* above = parts_[p].parent < 0 ? parent : &static_cast<GameObject*>(made[parts_[p].parent])->transform();
    if (above) object->transform().SetParent(above, false);
    object->tag = source.tag;
    object->layer = source.layer;
    object->SetActive(source.activeSelf());
    // Set after the parent, so the prototype's local pose replaces whatever attaching left there.
    object->transform().CopyLocalPose(source.transform());
  }
  // Made once `made` is full, so a reference can find its counterpart even in a component whose
  // fields are not copied yet.
  const CopySlots slots(slots_, made);
  for (size_t c = 0; c < pieces_.size(); ++c) {
    const Piece& piece = pieces_[c];
    Component* copy = components[c].get();
    const void* from = piece.source;
    void* to = copy;
    for (size_t level = 0; level < piece.levels.size(); ++level) {
      if (level > 0) {
        from = piece.levels[level - 1]->toBase(const_cast<void*>(from));
        to = piece.levels[level - 1]->toBase(to);
      }
      for (const FieldInfo& field : piece.levels[level]->fields) field.copy(to, from);
    }
    copy->setEnabled(piece.source->enabled());
    // Not a field of the file: what the template's build made of a part it kept on its parent.
    if (piece.partPose) static_cast<MeshRenderer*>(copy)->setPartPose(piece.partPose);
    // The plain copy above left these fields pointing at prototypes. Each is remapped at its own
    // level's address: a field at level 2 goes through toBase of levels 0 and 1.
    for (const auto& [level, field] : piece.references) {
      void* at = copy;
      for (size_t up = 0; up < level; ++up) at = piece.levels[up]->toBase(at);
      field->remap(at, slots);
    }
  }
  // Components are attached only when all their fields are final. Going by piece, not by step,
  // keeps each object's component order.
  for (size_t c = 0; c < pieces_.size(); ++c)
    static_cast<GameObject*>(made[static_cast<size_t>(pieces_[c].object)])->AddComponent(std::move(components[c]));
  return static_cast<GameObject*>(made.front());
}

}  // namespace bf
