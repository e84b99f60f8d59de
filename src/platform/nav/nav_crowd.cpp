// The navigation system's crowd: how agents join it and leave it, the crowd's settings for each
// agent, and agents whose objects someone else moved.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_detour.h"
#include "platform/nav/navigation_system.h"

namespace bf {

namespace {

// An object moved by someone else by less than this slides the agent along the mesh; a longer
// jump puts it down afresh.
constexpr float kSlideDistance = 1.0f;
constexpr float kExternalMoveEpsilon = 1e-3f;

std::string describe(const Vector3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

// The crowd's settings for an agent, from its fields. An agent whose stopping distance is shorter
// than two radii brakes over the last two radii of its path, so it neither runs past a close end
// nor stops short of it; one with a longer stopping distance (every unit) arrives at full speed.
SteeringParams steeringParams(const NavMeshAgent& a) {
  SteeringParams p;
  p.radius = std::max(a.radius, 0.0f);
  p.speed = std::max(a.speed, 0.0f);
  p.acceleration = std::max(a.acceleration, 0.0f);
  p.avoidance = a.obstacleAvoidanceType;
  p.brakeDistance = a.stoppingDistance < 2 * p.radius ? 2 * p.radius : 0.0f;
  p.stoppingDistance = std::max(a.stoppingDistance, 0.0f);
  return p;
}

}  // namespace

bool NavigationSystem::place(NavMeshAgent& a, const Vector3& at, bool reportFailure) {
  if (!dt_->crowd.ready() || a.crowdIndex_ >= 0) return a.crowdIndex_ >= 0;
  const float extents[3] = {a.radius + 2.0f, std::max(a.height, 1.0f), a.radius + 2.0f};
  dtPolyRef ref = 0;
  Vector3 onMesh;
  if (!dt_->snap(at, extents, &ref, &onMesh)) {
    if (reportFailure && !a.placementFailureLogged_) {
      Debug::Log("NavMeshAgent on '" + a.gameObject().name + "': no navigation mesh near " + describe(at));
      a.placementFailureLogged_ = true;
    }
    return false;
  }
  a.crowdIndex_ = dt_->crowd.Add(onMesh, ref, steeringParams(a));
  ++inCrowd_;

  a.transform().setPosition(onMesh);
  a.lastWritten_ = a.transform().position();
  a.writtenChangesKnown_ = false;
  a.velocity_ = {0, 0, 0};
  a.halted_ = false;
  a.pending_ = false;
  a.remaining_ = 0;
  if (a.hasDestination_) a.requestDue_ = true;
  sync(a);
  return true;
}

void NavigationSystem::removeFromCrowd(NavMeshAgent& a) {
  if (a.crowdIndex_ < 0) return;
  dt_->crowd.Remove(a.crowdIndex_);
  --inCrowd_;
  a.crowdIndex_ = -1;
}

void NavigationSystem::applyParams(NavMeshAgent& a) { dt_->crowd.SetParams(a.crowdIndex_, steeringParams(a)); }

void NavigationSystem::followExternalMove(NavMeshAgent& a) {
  if (a.writtenChangesKnown_ && a.transform().worldChanges() == a.writtenChanges_) return;  // it stands as written
  const Vector3 now = a.transform().position();
  const float moved = glm::distance(now, a.lastWritten_);
  if (moved <= kExternalMoveEpsilon) return;
  if (moved > kSlideDistance) {
    removeFromCrowd(a);
    place(a, now);
    return;
  }
  dt_->crowd.SlideTo(a.crowdIndex_, now);
  a.transform().setPosition(dt_->crowd.position(a.crowdIndex_));
  a.lastWritten_ = a.transform().position();
  a.writtenChangesKnown_ = false;
}

}  // namespace bf
