#pragma once
// A unit's legs on the navigation mesh. While enabled and active the agent stands on the mesh
// (snapped there from its object's position when enabled), walks to its destination around
// obstacles and other agents, and each frame, after the behaviours' Update, moves its object and
// turns it toward where it is going. It stops once the rest of its path is no longer than
// stoppingDistance. Disabling it takes it off the mesh and leaves the object where it stands.
//
//   agent->setEnabled(true);
//   agent->isStopped = false;
//   agent->SetDestination(target->transform().position());
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class NavigationSystem;

// How hard an agent tries to step round other agents before it would touch them: the better the
// quality, the further ahead it looks for agents on a collision course. Without it, agents only
// keep apart from those already near and push each other apart.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance,
  LowQualityObstacleAvoidance,
  MedQualityObstacleAvoidance,
  GoodQualityObstacleAvoidance,
  HighQualityObstacleAvoidance,
};

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // metres a second
  float acceleration = 8.0f;      // metres a second, a second
  float angularSpeed = 120.0f;    // degrees a second
  // The agent stops this far (along its path) from the destination; from one off the mesh it
  // stops this far if it can get that close, else as close as the mesh allows.
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  // A stopped agent stands still (other agents cannot push it) and keeps its destination; it
  // walks on once the flag is cleared.
  bool isStopped = false;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::MedQualityObstacleAvoidance;

  // Walks to the point on the mesh nearest to target. False when the agent is not enabled and
  // active, or the target is too far from the mesh.
  bool SetDestination(const Vector3& target);
  // The last destination asked for.
  const Vector3& destination() const { return destination_; }
  // Forgets the destination; the agent stands where it is.
  void ResetPath();
  // Moves the agent (and its object) to the point on the mesh nearest to position, forgetting
  // its path. False when no mesh is near.
  bool Warp(const Vector3& position);

  // Length of the rest of the path; the straight distance while it waits for a mesh.
  float remainingDistance() const { return remaining_; }
  const Vector3& velocity() const { return velocity_; }
  bool hasPath() const;
  bool pathPending() const;
  // True while the agent stands on a navigation mesh (false before the scene's mesh exists, or
  // when its object is too far from any mesh).
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  enum class Motion { None, Following, Arrived, Failed };

  // Kept by the navigation system.
  int crowdIndex_ = -1;
  size_t slot_ = static_cast<size_t>(-1);
  NavigationSystem* system_ = nullptr;  // the one it is registered with (while slot_ is set)
  Vector3 destination_{0, 0, 0};
  bool hasDestination_ = false;
  bool requestDue_ = false;  // the destination still has to be planned (there is no mesh yet)
  // A new path was planned and the crowd has not stepped along it yet: as with a search still
  // under way, the agent has no path to report and stands.
  bool pending_ = false;
  Motion motion_ = Motion::None;
  Vector3 requestedTarget_{0, 0, 0};  // the destination as snapped to the mesh
  float destinationOffset_ = 0;       // from destination_ to requestedTarget_
  bool halted_ = false;               // isStopped has been applied
  Vector3 lastWritten_{0, 0, 0};      // where the system last put the object
  // The destination as last put on the mesh, and what from: units ask for the same point frame
  // after frame, and the same point over the same end polygon (or none) of the same mesh lands
  // on the same spot, so the lookup is kept until one of them changes.
  struct Snapped {
    Vector3 destination{0, 0, 0};
    Vector3 target{0, 0, 0};
    std::uint64_t endRef = 0;  // the end polygon it was first tried against (0: the whole mesh)
    std::uint64_t ref = 0;     // the polygon it landed in (0: off the mesh)
    std::uint32_t mesh = 0;    // the mesh it was looked up on (0: none yet)
  } snapped_;
  Vector3 velocity_{0, 0, 0};
  float remaining_ = 0;
  bool placementFailureLogged_ = false;
  // The object's count of world changes (Transform::worldChanges) as the system left it after
  // writing it back: while the count stands, nobody else has moved it, with no need to read where
  // it stands. Only meaningful while writtenChangesKnown_.
  bool writtenChangesKnown_ = false;
  std::uint32_t writtenChanges_ = 0;
};

}  // namespace bf
