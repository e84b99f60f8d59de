#pragma once
// The agents of the navigation mesh and how they steer: our own crowd, in plain float arithmetic
// compiled with the rest of the game, so a battle steps the same on every processor. Detour only
// answers path questions (the nearest polygon, a path and its corners, whether a straight line is
// open) and slides an agent along the mesh when it leaves the polygon it stood in.
//
// Agents live in slots, their data in arrays by slot; a step visits them in slot order. Each step:
//   - a grid of the agents where they stand (AgentGrid) finds every agent's neighbours;
//   - an agent with a path turns its next corner into a desired velocity at its speed (braking
//     toward the end when asked to), bends it away from neighbours on a collision course within
//     its lookahead (the avoidance quality) and away from those too close (separation);
//   - its velocity changes toward the desired one by at most its acceleration, and it moves;
//   - agents still overlapping are pushed apart; a pinned agent (told to stop) is never pushed,
//     others are pushed off it alone;
//   - every move is kept on the mesh: inside the polygon the agent stood in it is taken as it is
//     (the height from the polygon's detail triangles); leaving it, Detour slides it along.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/agent_grid.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace bf {

enum class ObstacleAvoidanceType;

struct SteeringParams {
  float radius = 0.5f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  ObstacleAvoidanceType avoidance{};
  // An agent whose end is within this (along its path) slows down in proportion to what is left;
  // zero walks at full speed to the end.
  float brakeDistance = 0;
  // It stops this far from the end of its path: a neighbour it would only meet beyond that point
  // (the one it walks up to) is no collision to step round.
  float stoppingDistance = 0;
};

class SteeringCrowd {
 public:
  using PolyRef = std::uint64_t;
  enum class PlanResult { Complete, Partial, Failed };

  SteeringCrowd();
  ~SteeringCrowd();
  SteeringCrowd(const SteeringCrowd&) = delete;
  SteeringCrowd& operator=(const SteeringCrowd&) = delete;

  void Reset(const dtNavMesh* mesh, const dtNavMeshQuery* query, const dtQueryFilter* filter);
  int count() const { return live_; }
  int slots() const { return static_cast<int>(pos_.size()); }
  bool ready() const { return query_ != nullptr; }

  // A new agent standing at `at` (on the mesh, in polygon ref); its slot.
  int Add(const Vector3& at, PolyRef ref, const SteeringParams& params);
  void Remove(int slot);
  void SetParams(int slot, const SteeringParams& params);

  const Vector3& position(int slot) const { return pos_[static_cast<size_t>(slot)]; }
  const Vector3& velocity(int slot) const { return vel_[static_cast<size_t>(slot)]; }
  void SetVelocity(int slot, const Vector3& v) { vel_[static_cast<size_t>(slot)] = v; }
  // Stops it where it stands (velocity zero); the path stays.
  void Stand(int slot);
  // A pinned agent does not steer or move and is never pushed.
  void Pin(int slot, bool pinned);
  // Slides it along the mesh to `to` (an object moved a little by someone else).
  void SlideTo(int slot, const Vector3& to);

  // Plans a path from where the agent stands to target (on the mesh, in polygon targetRef) and
  // follows it.
  PlanResult Plan(int slot, PolyRef targetRef, const Vector3& target);
  // Moves the end of the current path to target when the way there from the corner before it is
  // open; false when a new plan is needed.
  bool SlideEnd(int slot, PolyRef targetRef, const Vector3& target);
  // The point of the end polygon's ground under `point`, if `point` lies over that polygon: a
  // destination that moves inside it needs no Detour query to be put on the mesh.
  bool OverEndPolygon(int slot, const Vector3& point, Vector3* onMesh, PolyRef* ref) const;
  void ClearPath(int slot);
  bool hasPath(int slot) const { return !paths_[static_cast<size_t>(slot)].corners.empty(); }
  // The polygon the path ends in (0 without a path): what OverEndPolygon measures against.
  PolyRef endPolygon(int slot) const {
    const Path& path = paths_[static_cast<size_t>(slot)];
    return path.corners.empty() ? 0 : path.endRef;
  }
  // Distance along the rest of the path.
  float Remaining(int slot) const;
  // The same as the last Step left it, worked out there while the path was at hand: what
  // Remaining gives until the agent's path or position next changes.
  float RemainingAfterStep(int slot) const { return remainingAfterStep_[static_cast<size_t>(slot)]; }

  void Step(float dt);

 private:
  struct Corner {
    Vector3 point;
    PolyRef ref;
    float tail;  // path length from this corner to the end
  };
  struct Path {
    std::vector<Corner> corners;
    std::uint32_t next = 0;   // the corner walked to
    Vector3 from{0, 0, 0};    // where the leg to `next` began
    Vector3 verifiedEnd{0, 0, 0};  // the end as last checked open from the corner before it
    PolyRef endRef = 0;
    float replanCooldown = 0;
    PolyRef targetRef = 0;
    Vector3 target{0, 0, 0};  // the destination asked for (a partial path ends short of it)
  };

  void steer(size_t i, float dt);
  void advanceCorners(size_t i);
  void resolveOverlaps();
  void moveOnMesh(size_t i, const Vector3& to);
  // Whether (x, z) lies over polygon ref, and the height of its ground there.
  bool overPolygon(PolyRef ref, float x, float z, float* y) const;
  void setCorners(size_t i, const float* points, const PolyRef* refs, int count);

  const dtNavMesh* mesh_ = nullptr;
  const dtNavMeshQuery* query_ = nullptr;
  const dtQueryFilter* filter_ = nullptr;

  std::vector<Vector3> pos_, vel_, desired_, moved_, push_;
  std::vector<SteeringParams> params_;
  std::vector<PolyRef> poly_;
  std::vector<std::uint8_t> live_flags_, pinned_;
  std::vector<Path> paths_;
  // Each agent's farthest heeded neighbour at its last step, squared, and a margin: where the
  // next step's search looks first (infinite: everywhere in reach).
  std::vector<float> nearHint_;
  // This step's squared distance to each agent's nearest neighbour, where it stood before moving
  // (negative: not looked for); pushing apart leaves out those too far from anyone to overlap.
  std::vector<float> nearestSq_;
  std::vector<float> remainingAfterStep_;
  std::vector<int> free_;  // slots to reuse, a heap with the lowest on top
  int live_ = 0;
  float maxRadius_ = 0;
  AgentGrid grid_;
  // Pushing overlapping agents apart reads these, by grid entry (where the agent is after moving).
  std::vector<float> overlapX_, overlapZ_, overlapRadius_;
  std::vector<std::uint8_t> overlapPinned_;
  // How many entries before each one the last pass moved: a pass works out again only the pushes
  // of agents that something moved near.
  std::vector<std::uint32_t> overlapMovedBefore_;
  struct Scratch;  // Detour's buffers for planning (crowd_paths.cpp)
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace bf
