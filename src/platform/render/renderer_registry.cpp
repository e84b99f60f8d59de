/*
 * Keeps an engine's drawable components in flat pointer lists that change as components register
 * and leave. Mesh renderers, groups and particle systems remember their slot, and removal fills
 * the gap with the last entry, so those lists lose their order; cameras and lights are erased in
 * place and keep theirs. A mesh renderer sits in exactly one list while registered, a group's or
 * the registry's own, and moves between them as groups join, leave or the renderer is regrouped.
 */
#include "platform/render/renderer_registry.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace bf {
// A member that already has a registry stays where it is, so adding it twice cannot list it twice.
template <class T>
void RendererRegistry::Insert(RendererRegistry& registry, std::vector<T*>& list, T& member) {
  if (member.registry_) return;
  member.registry_ = &registry;
  member.registrySlot_ = list.size();
  list.push_back(&member);
}

template <class T>
void RendererRegistry::Erase(std::vector<T*> RendererRegistry::*listOf, T& member) {
  // A member that was never added, or has already left, is ignored.
  if (!member.registry_) return;
  std::vector<T*>& list = member.registry_->*listOf;
  const size_t slot = member.registrySlot_;
  member.registry_ = nullptr;
  member.registrySlot_ = kNoSlot;
  // The last entry takes the freed slot and learns its new index. Erasing A from [A, B, C] leaves
  // [C, B], with C's slot now 0.
  T* last = list.back();
  list[slot] = last;
  last->registrySlot_ = slot;
  list.pop_back();
}

namespace {

// The nearest group in a registry (so enabled on an active object) at or above the object,
// leaving `skip` out.
LodGroup* NearestGroup(const Transform* from, const LodGroup* skip = nullptr) {
  // The walk starts at the object itself, so a group on the renderer's own object wins over any
  // above it.
  for (const Transform* t = from; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* g = dynamic_cast<LodGroup*>(c.get()); g && g != skip && RendererRegistry::InRegistry(*g)) return g;
  return nullptr;
}

}  // namespace

LodGroup* RendererRegistry::GroupOf(const MeshRenderer& r) {
  return r.grouped_ ? static_cast<LodGroup*>(r.place_) : nullptr;
}

// place_ is an untyped pointer, and grouped_ alone says whether it is a group or a registry. The
// two must change together, or the cast here reads the wrong type.
RendererRegistry* RendererRegistry::RegistryOf(const MeshRenderer& r) {
  return r.grouped_ ? static_cast<LodGroup*>(r.place_)->registry_ : static_cast<RendererRegistry*>(r.place_);
}

// Expects a renderer that is in no list: the old place and slot are overwritten without being
// looked at.
void RendererRegistry::Place(MeshRenderer& r, LodGroup* group) {
  std::vector<MeshRenderer*>& list = group ? group->renderers_ : meshRenderers_;
  r.grouped_ = group != nullptr;
  r.place_ = group ? static_cast<void*>(group) : static_cast<void*>(this);
  r.registrySlot_ = static_cast<uint32_t>(list.size());
  list.push_back(&r);
}

void RendererRegistry::Unplace(MeshRenderer& r) {
  LodGroup* group = GroupOf(r);
  std::vector<MeshRenderer*>& list = group ? group->renderers_ : RegistryOf(r)->meshRenderers_;
  const uint32_t slot = r.registrySlot_;
  MeshRenderer* last = list.back();
  list[slot] = last;
  last->registrySlot_ = slot;
  list.pop_back();
  // Cleared only after the swap: when r is itself the last entry, the slot written through `last`
  // is r's own.
  r.grouped_ = false;
  r.place_ = nullptr;
  r.registrySlot_ = MeshRenderer::kNoSlot;
}

void RendererRegistry::Add(MeshRenderer& r) {
  if (r.place_) return;
  RendererRegistry& registry = Engine::current().GetOrAddSystem<RendererRegistry>();
  registry.Place(r, NearestGroup(&r.transform()));
}

void RendererRegistry::Remove(MeshRenderer& r) {
  if (r.place_) Unplace(r);
}

void RendererRegistry::Regroup(MeshRenderer& r) {
  if (!r.place_) return;
  LodGroup* group = NearestGroup(&r.transform());
  if (group == GroupOf(r)) return;
  // Read before Unplace, which clears the place_ that leads to the registry.
  RendererRegistry& registry = *RegistryOf(r);
  Unplace(r);
  registry.Place(r, group);
}

bool RendererRegistry::InRegistry(const LodGroup& g) { return g.registry_ != nullptr; }

void RendererRegistry::Add(LodGroup& g) {
  if (g.registry_) return;
  RendererRegistry& registry = Engine::current().GetOrAddSystem<RendererRegistry>();
  // Set before any renderer moves in, because a grouped renderer finds its registry through its
  // group.
  g.registry_ = &registry;
  g.registrySlot_ = registry.lodGroups_.size();
  registry.lodGroups_.push_back(&g);
  // Renderers that were enabled before the group was take their place in it: those on its own
  // object and below, down to any group of their own.
  std::vector<const GameObject*> stack{&g.gameObject()};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Renderers that are not registered, belong to another engine's registry or are already in
    // this group stay as they are.
    for (const auto& c : o->components())
      if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->place_ && RegistryOf(*r) == &registry && GroupOf(*r) != &g) {
        Unplace(*r);
        registry.Place(*r, &g);
      }
    for (const Transform* child : o->transform().children()) {
      const GameObject& next = child->gameObject();
      const LodGroup* own = next.GetComponent<LodGroup>();
      // A child with a registered group of its own ends the descent there, since that group is
      // nearer to everything below it.
      if (!own || !own->registry_) stack.push_back(&next);
    }
  }
}

void RendererRegistry::Remove(LodGroup& g) {
  if (!g.registry_) return;
  // Kept in a local because g.registry_ is cleared below, after which RegistryOf gives nullptr for
  // the renderers still in g.
  RendererRegistry& registry = *g.registry_;
  std::vector<LodGroup*>& groups = registry.lodGroups_;
  LodGroup* last = groups.back();
  groups[g.registrySlot_] = last;
  last->registrySlot_ = g.registrySlot_;
  groups.pop_back();
  g.registry_ = nullptr;
  g.registrySlot_ = kNoSlot;
  // Its renderers go to the group above it, or back to the registry's own list.
  LodGroup* outer = g.transform().parent() ? NearestGroup(g.transform().parent(), &g) : nullptr;
  // A copy, because each Unplace shrinks g.renderers_ and would upset a loop running over it.
  const std::vector<MeshRenderer*> members = g.renderers_;
  for (MeshRenderer* r : members) {
    Unplace(*r);
    registry.Place(*r, outer);
  }
}

void RendererRegistry::Add(ParticleSystem& p) {
  RendererRegistry& registry = Engine::current().GetOrAddSystem<RendererRegistry>();
  Insert(registry, registry.particleSystems_, p);
}

void RendererRegistry::Remove(ParticleSystem& p) { Erase(&RendererRegistry::particleSystems_, p); }

// Cameras store no slot; leaving searches the list by pointer instead.
void RendererRegistry::Add(Camera& c) {
  if (c.registry_) return;
  RendererRegistry& registry = Engine::current().GetOrAddSystem<RendererRegistry>();
  c.registry_ = &registry;
  registry.cameras_.push_back(&c);
}

void RendererRegistry::Add(DirectionalLight& l) {
  if (l.registry_) return;
  RendererRegistry& registry = Engine::current().GetOrAddSystem<RendererRegistry>();
  l.registry_ = &registry;
  registry.lights_.push_back(&l);
}

void RendererRegistry::Remove(DirectionalLight& l) {
  if (!l.registry_) return;
  // Closes the gap by shifting later lights down, so the remaining ones stay in the order they
  // joined.
  std::erase(l.registry_->lights_, &l);
  l.registry_ = nullptr;
}

void RendererRegistry::Remove(Camera& c) {
  if (!c.registry_) return;
  // Few cameras: an erase that keeps the order costs nothing worth saving.
  std::erase(c.registry_->cameras_, &c);
  c.registry_ = nullptr;
}

}  // namespace bf
