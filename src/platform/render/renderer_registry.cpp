#include "platform/render/renderer_registry.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace bf {
template <class T>
void RendererRegistry::Insert(std::vector<T*>& list, T& member) {
  if (member.registrySlot_ != RendererRegistry::kNoSlot) return;
  member.registrySlot_ = list.size();
  list.push_back(&member);
}

template <class T>
void RendererRegistry::Erase(std::vector<T*>& list, T& member) {
  const size_t slot = member.registrySlot_;
  if (slot == RendererRegistry::kNoSlot) return;
  member.registrySlot_ = RendererRegistry::kNoSlot;
  T* last = list.back();
  list[slot] = last;
  last->registrySlot_ = slot;
  list.pop_back();
}

void RendererRegistry::Add(MeshRenderer& r) { Insert(Engine::current().GetOrAddSystem<RendererRegistry>().meshRenderers_, r); }

void RendererRegistry::Remove(MeshRenderer& r) {
  if (RendererRegistry* registry = Find()) Erase(registry->meshRenderers_, r);
}

void RendererRegistry::Add(ParticleSystem& p) {
  Insert(Engine::current().GetOrAddSystem<RendererRegistry>().particleSystems_, p);
}

void RendererRegistry::Remove(ParticleSystem& p) {
  if (RendererRegistry* registry = Find()) Erase(registry->particleSystems_, p);
}

}  // namespace bf
