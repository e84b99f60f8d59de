// How an agent walks: handing its destination to the crowd (a new plan, or sliding the end of the
// path it has), standing still while stopped, judging arrival after every crowd step, and moving
// and turning its object at the end of the frame.
//
// Arrival. The agent is taken off its path, and stood still, as soon as the rest of its path is
// within its stopping distance (or kArrivalTolerance of the end): an agent whose stopping distance
// is at least two radii, as every unit's is, arrives at full speed; one without a stopping
// distance brakes over the last two radii and stops within kArrivalTolerance.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/portable_math.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_detour.h"
#include "platform/nav/navigation_system.h"

namespace bf {

using nav_detail::kDestinationExtents;

namespace {

// An agent with no stopping distance counts as arrived this close to its destination: braking
// slows it down smoothly near the end of a path and it would otherwise creep for a long time.
constexpr float kArrivalTolerance = 0.05f;

// Whether an agent this far along its path from the mesh point of its destination may stop. A
// destination off the mesh (a target standing by a wall, or just past the ground's edge) counts
// from where it really is, so the agent stops within its stopping distance of it if the mesh
// lets it get that close, and otherwise as close as the mesh allows.
bool closeEnough(const NavMeshAgent& a, float remaining, float offset) {
  return remaining + offset <= std::max(a.stoppingDistance, kArrivalTolerance) || remaining <= kArrivalTolerance;
}

// Turns the object about the vertical toward its horizontal velocity, at most angularSpeed.
void turnToward(Transform& t, const Vector3& velocity, float angularSpeedDegrees, float dt) {
  const Vector2 v(velocity.x, velocity.z);
  if (glm::dot(v, v) < 1e-4f) return;
  // Read once: the turn below starts from the same rotation the facing comes from.
  const Quaternion rotation = t.rotation();
  const Vector3 f = rotation * kForward;
  if (f.x * f.x + f.z * f.z < 1e-6f) return;
  float delta = portable::atan2(v.x, v.y) - portable::atan2(f.x, f.z);
  const float pi = glm::pi<float>();
  while (delta > pi) delta -= 2 * pi;
  while (delta < -pi) delta += 2 * pi;
  const float step = glm::radians(std::max(angularSpeedDegrees, 0.0f)) * dt;
  delta = std::clamp(delta, -step, step);
  if (delta != 0) t.setRotation(glm::angleAxis(delta, kUp) * rotation);
}

}  // namespace

void NavigationSystem::sync(NavMeshAgent& a) {
  if (a.crowdIndex_ < 0) return;
  if (a.isStopped && !a.halted_) {
    halt(a);
  } else if (!a.isStopped && a.halted_) {
    a.halted_ = false;
    dt_->crowd.Pin(a.crowdIndex_, false);
    if (a.hasDestination_) a.requestDue_ = true;
  }
  if (a.requestDue_ && !a.halted_) issueRequest(a);
}

void NavigationSystem::halt(NavMeshAgent& a) {
  dt_->crowd.ClearPath(a.crowdIndex_);
  dt_->crowd.Pin(a.crowdIndex_, true);
  a.halted_ = true;
  a.pending_ = false;
  a.velocity_ = {0, 0, 0};
}

void NavigationSystem::arrive(NavMeshAgent& a, float remaining) {
  dt_->crowd.ClearPath(a.crowdIndex_);
  a.motion_ = NavMeshAgent::Motion::Arrived;
  a.pending_ = false;
  a.remaining_ = remaining;
  a.velocity_ = {0, 0, 0};
}

void NavigationSystem::issueRequest(NavMeshAgent& a) {
  a.requestDue_ = false;
  SteeringCrowd& crowd = dt_->crowd;
  const int slot = a.crowdIndex_;
  const bool following = a.motion_ == NavMeshAgent::Motion::Following && crowd.hasPath(slot);
  std::uint64_t ref = 0;
  Vector3 target;
  if (!snapDestination(a, following, &target, &ref)) {
    crowd.ClearPath(slot);
    a.pending_ = false;
    a.motion_ = NavMeshAgent::Motion::Failed;
    a.remaining_ = INFINITY;
    return;
  }
  const float straight = glm::distance(crowd.position(slot), target);
  a.destinationOffset_ = glm::distance(a.destination_, target);
  if (closeEnough(a, straight, a.destinationOffset_)) {
    a.requestedTarget_ = target;
    arrive(a, straight);
    return;
  }
  if (following) {
    // The same destination again (units set theirs every frame): the path there stands.
    if (glm::distance(target, a.requestedTarget_) < 1e-3f) return;
    // A destination that moved where the last leg still leads straight: the end slides there.
    if (crowd.SlideEnd(slot, ref, target)) {
      a.requestedTarget_ = target;
      a.remaining_ = crowd.Remaining(slot);
      return;
    }
  }
  startSearch(a, ref, target);
}

bool NavigationSystem::snapDestination(NavMeshAgent& a, bool following, Vector3* target, std::uint64_t* ref) {
  NavMeshAgent::Snapped& memo = a.snapped_;
  const std::uint64_t endRef = following ? dt_->crowd.endPolygon(a.crowdIndex_) : 0;
  if (memo.mesh == meshGeneration_ && memo.endRef == endRef &&
      std::memcmp(&memo.destination, &a.destination_, sizeof memo.destination) == 0) {
    *target = memo.target;
    *ref = memo.ref;
    return memo.ref != 0;
  }
  memo.mesh = meshGeneration_;
  memo.endRef = endRef;
  memo.destination = a.destination_;
  memo.ref = 0;
  // A destination still over the polygon the path ends in (a chased target a step further on)
  // is put on the mesh without asking Detour.
  if (!following || !dt_->crowd.OverEndPolygon(a.crowdIndex_, a.destination_, &memo.target, &memo.ref)) {
    dtPolyRef found = 0;
    if (!dt_->snap(a.destination_, kDestinationExtents, &found, &memo.target)) found = 0;
    memo.ref = found;
  }
  *target = memo.target;
  *ref = memo.ref;
  return memo.ref != 0;
}

void NavigationSystem::startSearch(NavMeshAgent& a, std::uint64_t ref, const Vector3& target) {
  a.requestedTarget_ = target;
  if (dt_->crowd.Plan(a.crowdIndex_, ref, target) == SteeringCrowd::PlanResult::Failed) {
    a.pending_ = false;
    a.motion_ = NavMeshAgent::Motion::Failed;
    a.remaining_ = INFINITY;
    return;
  }
  a.motion_ = NavMeshAgent::Motion::Following;
  a.pending_ = true;
  a.remaining_ = dt_->crowd.Remaining(a.crowdIndex_);
}

void NavigationSystem::afterStep(NavMeshAgent& a) {
  if (a.halted_) return;
  const Vector3 at = dt_->crowd.position(a.crowdIndex_);
  if (a.motion_ == NavMeshAgent::Motion::Arrived) {
    a.remaining_ = glm::distance(at, a.requestedTarget_);
    return;
  }
  if (a.motion_ != NavMeshAgent::Motion::Following) return;
  a.pending_ = false;
  // Judged right after a step, before anything else moves it or its path.
  const float remaining = dt_->crowd.RemainingAfterStep(a.crowdIndex_);
  a.remaining_ = remaining;
  if (closeEnough(a, remaining, a.destinationOffset_)) arrive(a, remaining);
}

void NavigationSystem::writeBack(NavMeshAgent& a, float dt) {
  Transform& t = a.transform();
  t.setPosition(dt_->crowd.position(a.crowdIndex_));
  a.lastWritten_ = t.position();
  const bool walking = !a.halted_ && a.motion_ == NavMeshAgent::Motion::Following;
  a.velocity_ = walking ? dt_->crowd.velocity(a.crowdIndex_) : Vector3(0, 0, 0);
  if (walking) turnToward(t, a.velocity_, a.angularSpeed, dt);
  // Taken after reading its position, so the count follows every later change here or above.
  a.writtenChanges_ = t.worldChanges();
  a.writtenChangesKnown_ = true;
}

}  // namespace bf
