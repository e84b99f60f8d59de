#pragma once
// Navigation: one mesh for the active scene, built from its NavMeshSurface ground with its
// NavMeshObstacle volumes cut out, and one crowd (steering_crowd.h, our own steering; Detour
// answers the path questions) that walks every enabled NavMeshAgent on it.
//
// The mesh is built when a scene activates, and again at the start of the next frame whenever a
// surface is added or removed later; it is released when its scene unloads. Agents advance once a
// frame, after the behaviours' Update, by the frame's scaled time, so a time scale of 0 freezes
// them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace bf {

class NavMeshAgent;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavigationSystem : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Navigation; }
  static NavigationSystem& Get();
  NavigationSystem();
  ~NavigationSystem() override;

  // Builds the mesh now from the active surfaces and obstacles, replacing the one there was;
  // agents are put back on the new mesh. False, with one logged line saying why, when nothing
  // walkable could be built (a scene without surfaces just has no mesh, quietly).
  bool BuildNavMesh();
  void ClearNavMesh();
  bool hasNavMesh() const;
  int polygonCount() const { return polygonCount_; }

  // The point on the mesh nearest to point, if one lies within maxDistance of it.
  bool SamplePosition(const Vector3& point, float maxDistance, Vector3* hit) const;
  // The corners of the shortest path on the mesh from the mesh point nearest to `from` to the one
  // nearest to `to`; a partial path ends where the mesh comes closest to `to`.
  NavMeshPathStatus CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>* corners) const;

  // Agents standing on the mesh now, and how many the crowd has room for before it grows.
  int crowdAgentCount() const { return inCrowd_; }
  int crowdCapacity() const;
  size_t registeredAgentCount() const { return agents_.size(); }

  void BeginFrame() override;
  void Update(float dt) override;
  void SceneActivated(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;

  // Called by the components.
  void SurfacesChanged() { dirty_ = true; }
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const Vector3& position);

 private:
  struct Detour;  // the Detour objects (navigation_detour.h), kept out of this header

  // The crowd (nav_crowd.cpp): agents join and leave it.
  bool place(NavMeshAgent& agent, const Vector3& at, bool reportFailure = true);
  void removeFromCrowd(NavMeshAgent& agent);
  void applyParams(NavMeshAgent& agent);
  void followExternalMove(NavMeshAgent& agent);

  // Walking and arriving (nav_agent_motion.cpp).
  void sync(NavMeshAgent& agent);
  void issueRequest(NavMeshAgent& agent);
  // The agent's destination put on the mesh; false when no mesh is near it.
  bool snapDestination(NavMeshAgent& agent, bool following, Vector3* target, std::uint64_t* ref);
  void startSearch(NavMeshAgent& agent, std::uint64_t polyRef, const Vector3& target);  // polyRef: a Detour dtPolyRef
  void halt(NavMeshAgent& agent);
  void arrive(NavMeshAgent& agent, float remaining);
  void afterStep(NavMeshAgent& agent);
  void writeBack(NavMeshAgent& agent, float dt);

  std::unique_ptr<Detour> dt_;
  std::vector<NavMeshAgent*> agents_;  // every enabled, active agent, on the mesh or waiting for one
  int inCrowd_ = 0;
  int polygonCount_ = 0;
  bool dirty_ = false;
  std::uint32_t meshGeneration_ = 0;  // counts the meshes built, so a lookup knows its mesh
};

}  // namespace bf
