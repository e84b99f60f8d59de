#pragma once
// The mesh renderers and particle systems of an engine that are enabled on active objects, kept
// as they come and go (their enable and disable hooks), so that gathering a frame's draw list
// walks them alone instead of every component of the scene; and its cameras, so that finding the
// main camera (asked many times a frame) does not search the scene either.
//
// A renderer below an enabled LodGroup is kept in that group's list (the nearest group above it)
// instead of the registry's own, so that a view can leave the whole group out with one test.
#include <cstddef>
#include <vector>

#include "platform/core/engine.h"

namespace bf {

class Camera;
class DirectionalLight;
class LodGroup;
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
  // Lights, like cameras, in the order they woke.
  static void Add(DirectionalLight& light);
  static void Remove(DirectionalLight& light);
  // A group takes the registered renderers below it as it joins and hands them on to the next
  // group above (or the registry) as it leaves.
  static void Add(LodGroup& group);
  static void Remove(LodGroup& group);
  // A registered renderer whose object moved in the hierarchy finds its group again.
  static void Regroup(MeshRenderer& renderer);
  static bool InRegistry(const LodGroup& group);

  // In no particular order. The renderers in no group; those in a group are its renderers().
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<LodGroup*>& lodGroups() const { return lodGroups_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<DirectionalLight*>& lights() const { return lights_; }

  static constexpr size_t kNoSlot = static_cast<size_t>(-1);

 private:
  // Each member remembers its place in its list, so leaving costs the same however many there are.
  // A member leaves the registry it entered, whichever engine is current when it does.
  template <class T>
  static void Insert(RendererRegistry& registry, std::vector<T*>& list, T& member);
  template <class T>
  static void Erase(std::vector<T*> RendererRegistry::*list, T& member);
  // Puts a registered renderer into group's list (the registry's own for nullptr), or takes it out.
  void Place(MeshRenderer& renderer, LodGroup* group);
  static void Unplace(MeshRenderer& renderer);
  // The group whose list holds a renderer (nullptr: none), and the registry it is in.
  static LodGroup* GroupOf(const MeshRenderer& renderer);
  static RendererRegistry* RegistryOf(const MeshRenderer& renderer);

  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Camera*> cameras_;
  std::vector<LodGroup*> lodGroups_;
  std::vector<DirectionalLight*> lights_;
};

}  // namespace bf
