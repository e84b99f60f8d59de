#include "platform/assets/leaf_parts.h"

#include <set>
#include <typeinfo>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/assets/field_copy.h"
#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"

namespace bf {
namespace {

void Collect(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

// Notes every object a field refers to, and changes nothing.
class NamedObjects final : public Counterparts {
 public:
  Object* Of(const Object* original) const override {
    if (auto* o = dynamic_cast<const GameObject*>(original)) named.insert(o);
    return nullptr;
  }
  mutable std::set<const GameObject*> named;
};

// The objects that must stay objects: those an animator's controller moves and those a field
// names. False when some component's fields cannot be read (a type the registry does not know):
// then nothing is folded.
bool FindKept(const std::vector<GameObject*>& tree, std::set<const GameObject*>& kept) {
  NamedObjects names;
  for (GameObject* o : tree)
    for (const auto& c : o->components()) {
      const Component& component = *c;
      const TypeInfo* info = TypeRegistry::Get().Find(TypeKind::Component, component.typeName());
      if (!info || info->type != std::type_index(typeid(component))) return false;
      RemapRecord(info->type, c.get(), names);  // every level's fields, changing nothing
      const auto* animator = dynamic_cast<const Animator*>(&component);
      if (!animator || !animator->controller.get()) continue;
      for (const std::string& path : animator->controller->partPaths()) {
        const Transform* part = (path.empty() || path == ".") ? &o->transform() : o->transform().Find(path);
        if (part) kept.insert(&part->gameObject());
      }
    }
  kept.insert(names.named.begin(), names.named.end());
  return true;
}

// Whether a part only draws and nothing can reach it, so its renderers can go to its parent:
// no children, only enabled mesh renderers, active, untagged, on its parent's layer, and neither
// moved by an animation nor named by a field. `twice`: its renderers may already hold a pose of
// one level (a part whose leaves were kept on it), which then becomes the second of two.
bool Folds(const GameObject& part, const GameObject& group, const std::set<const GameObject*>& kept, bool twice) {
  const Transform* parent = part.transform().parent();
  // A part right under the group's object stays: what treats the object's own renderers apart
  // from those of its parts (a unit's hit flash) would otherwise miss it.
  if (!parent || parent == &group.transform()) return false;
  if (!part.transform().children().empty() || part.components().empty()) return false;
  for (const auto& c : part.components()) {
    if (typeid(*c) != typeid(MeshRenderer) || !c->enabled()) return false;
    const PartPose* pose = static_cast<const MeshRenderer&>(*c).partPose();
    if (pose && (!twice || pose->chained)) return false;
  }
  return part.activeSelf() && part.tag == UntaggedTag() && part.layer == parent->gameObject().layer &&
         !kept.count(&part);
}

// The parts below a folding group's object that fold, down to any group of their own, in
// pre-order.
void FindFolding(const GameObject& group, GameObject& at, const std::set<const GameObject*>& kept, bool twice,
                 std::vector<GameObject*>& out) {
  for (Transform* child : at.transform().children()) {
    GameObject& part = child->gameObject();
    if (part.GetComponent<LodGroup>()) continue;
    if (Folds(part, group, kept, twice)) out.push_back(&part);
    else FindFolding(group, part, kept, twice, out);
  }
}

// Moves every renderer of part to its parent, each drawn at the part's pose and then at the one
// it held, and ends the part.
void FoldInto(GameObject& part) {
  GameObject& parent = part.transform().parent()->gameObject();
  const Matrix4 local = part.transform().localMatrix();
  while (!part.components().empty()) {
    auto& renderer = static_cast<MeshRenderer&>(*part.components()[0]);
    PartPose pose;
    pose.first = local;
    if (const PartPose* below = renderer.partPose()) {
      pose.second = below->first;
      pose.chained = true;
    }
    renderer.setPartPose(MeshRenderer::KeptPose(pose));
    part.MoveComponentUnbuilt(0, parent);
  }
  part.scene()->DiscardUnbuilt(&part);
}

}  // namespace

int FoldLeafParts(GameObject& root) {
  if (!root.underConstruction()) return 0;
  std::vector<GameObject*> tree;
  Collect(root, tree);
  std::vector<GameObject*> groups;
  for (GameObject* o : tree)
    if (auto* g = o->GetComponent<LodGroup>(); g && g->foldLeafParts) groups.push_back(o);
  if (groups.empty()) return 0;
  std::set<const GameObject*> kept;
  if (!FindKept(tree, kept)) return 0;
  // The leaves first, then the parts their leaves left with nothing but drawings.
  int folded = 0;
  for (bool twice : {false, true}) {
    std::vector<GameObject*> folding;
    for (GameObject* g : groups) FindFolding(*g, *g, kept, twice, folding);
    for (GameObject* part : folding) FoldInto(*part);
    folded += static_cast<int>(folding.size());
  }
  return folded;
}

}  // namespace bf
