#pragma once
// The mesh renderers and particle systems of an engine that are enabled on active objects, kept
// as they come and go (their enable and disable hooks), so that gathering a frame's draw list
// walks them alone instead of every component of the scene; and its cameras, so that finding the
// main camera (asked many times a frame) does not search the scene either.
#include <cstddef>
#include <vector>

#include "platform/core/engine.h"

namespace bf {

class Camera;
class MeshRenderer;
class ParticleSystem;

class RendererRegistry : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Render; }
  // The current engine's registry, or nullptr when nothing was ever registered in it.
  static RendererRegistry* Find() { return Engine::current().GetSystem<RendererRegistry>(); }

  static void Add(MeshRenderer& renderer);
  static void Remove(MeshRenderer& renderer);
  static void Add(ParticleSystem& system);
  static void Remove(ParticleSystem& system);
  // Cameras join when they wake and leave when destroyed, in the order they woke (the order a
  // search of the scene finds them in); whether one is enabled and active is asked when read.
  static void Add(Camera& camera);
  static void Remove(Camera& camera);

  // In no particular order.
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  static constexpr size_t kNoSlot = static_cast<size_t>(-1);

 private:
  // Each member remembers its place in its list, so leaving costs the same however many there are.
  // A member leaves the registry it entered, whichever engine is current when it does.
  template <class T>
  static void Insert(RendererRegistry& registry, std::vector<T*>& list, T& member);
  template <class T>
  static void Erase(std::vector<T*> RendererRegistry::*list, T& member);

  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Camera*> cameras_;
};

}  // namespace bf
