#include "platform/render/renderer_registry.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace bf {
template <class T>
void RendererRegistry::Insert(RendererRegistry& registry, std::vector<T*>& list, T& member) {
  if (member.registry_) return;
  member.registry_ = &registry;
  member.registrySlot_ = list.size();
  list.push_back(&member);
}

template <class T>
void RendererRegistry::Erase(std::vector<T*> RendererRegistry::*listOf, T& member) {
  if (!member.registry_) return;
  std::vector<T*>& list = member.registry_->*listOf;
  const size_t slot = member.registrySlot_;
  member.registry_ = nullptr;
  member.registrySlot_ = kNoSlot;
  T* last = list.back();
  list[slot] = last;
  last->registrySlot_ = slot;
  list.pop_back();
}

void RendererRegistry::Add(MeshRenderer& r) {
  RendererRegistry& registry = Engine::current().GetOrAddSystem<RendererRegistry>();
  Insert(registry, registry.meshRenderers_, r);
}

void RendererRegistry::Remove(MeshRenderer& r) { Erase(&RendererRegistry::meshRenderers_, r); }

void RendererRegistry::Add(ParticleSystem& p) {
  RendererRegistry& registry = Engine::current().GetOrAddSystem<RendererRegistry>();
  Insert(registry, registry.particleSystems_, p);
}

void RendererRegistry::Remove(ParticleSystem& p) { Erase(&RendererRegistry::particleSystems_, p); }

void RendererRegistry::Add(Camera& c) {
  if (c.registry_) return;
  RendererRegistry& registry = Engine::current().GetOrAddSystem<RendererRegistry>();
  c.registry_ = &registry;
  registry.cameras_.push_back(&c);
}

void RendererRegistry::Remove(Camera& c) {
  if (!c.registry_) return;
  // Few cameras: an erase that keeps the order costs nothing worth saving.
  std::erase(c.registry_->cameras_, &c);
  c.registry_ = nullptr;
}

}  // namespace bf
