// How an agent walks: handing its destination to the crowd (a new search, or sliding the end of
// the path it has), standing still while stopped, judging arrival after every crowd step, and
// moving and turning its object at the end of the frame.
//
// Arrival. DetourCrowd slows an agent down over the last two radii of its path (its speed falls in
// proportion to the distance left), so an agent left to the crowd would creep toward its end for
// ever. The agent is taken off its path instead, and stood still, as soon as the rest of its path
// is within its stopping distance (or kArrivalTolerance of the end): an agent whose stopping
// distance is at least two radii, as every unit's is, arrives at full speed; one without a
// stopping distance brakes over the last two radii and stops within kArrivalTolerance.
#include <algorithm>
#include <cmath>

#include "platform/core/portable_math.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_detour.h"
#include "platform/nav/navigation_system.h"

namespace bf {

using nav_detail::kDestinationExtents;
using nav_detail::raw;
using nav_detail::stand;
using nav_detail::vec;

namespace {

// An agent with no stopping distance counts as arrived this close to its destination: the crowd
// slows down smoothly near the end of a path and would otherwise creep for a long time.
constexpr float kArrivalTolerance = 0.05f;
// A destination that moved less than this along the mesh slides the end of the current path
// instead of searching a new one: units chase moving targets by setting it every frame.
constexpr float kRetargetDistance = 1.0f;

// Distance still to walk along the corners the crowd steers by; `final` tells whether the path's
// end is among them (otherwise the figure is only a lower bound).
float pathRemaining(const dtCrowdAgent& ag, bool* final) {
  const Vector3 pos = vec(ag.npos);
  const Vector3 target = vec(ag.corridor.getTarget());
  if (ag.ncorners == 0) {
    *final = true;
    return glm::distance(pos, target);
  }
  float d = 0;
  Vector3 prev = pos;
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vector3 corner = vec(&ag.cornerVerts[i * 3]);
    d += glm::distance(prev, corner);
    prev = corner;
  }
  *final = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  if (!*final) d += glm::distance(prev, target);
  return d;
}

bool pendingState(unsigned char s) {
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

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
  const Vector3 f = t.forward();
  if (f.x * f.x + f.z * f.z < 1e-6f) return;
  float delta = portable::atan2(v.x, v.y) - portable::atan2(f.x, f.z);
  const float pi = glm::pi<float>();
  while (delta > pi) delta -= 2 * pi;
  while (delta < -pi) delta += 2 * pi;
  const float step = glm::radians(std::max(angularSpeedDegrees, 0.0f)) * dt;
  delta = std::clamp(delta, -step, step);
  if (delta != 0) t.setRotation(glm::angleAxis(delta, kUp) * t.rotation());
}

}  // namespace

void NavigationSystem::sync(NavMeshAgent& a) {
  if (a.crowdIndex_ < 0) return;
  if (a.isStopped && !a.halted_) {
    halt(a);
  } else if (!a.isStopped && a.halted_) {
    a.halted_ = false;
    if (a.hasDestination_) a.requestDue_ = true;
  }
  if (a.requestDue_ && !a.halted_) issueRequest(a);
}

void NavigationSystem::forgetTarget(NavMeshAgent& a) {
  dt_->crowd->resetMoveTarget(a.crowdIndex_);
  a.crowdHasTarget_ = false;
}

void NavigationSystem::halt(NavMeshAgent& a) {
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  forgetTarget(a);
  stand(*ag);
  a.halted_ = true;
  a.haltPosition_ = vec(ag->npos);
  a.pending_ = false;
  a.velocity_ = {0, 0, 0};
}

void NavigationSystem::arrive(NavMeshAgent& a, float remaining) {
  forgetTarget(a);
  stand(*dt_->crowd->getEditableAgent(a.crowdIndex_));
  a.motion_ = NavMeshAgent::Motion::Arrived;
  a.pending_ = false;
  a.remaining_ = remaining;
  a.velocity_ = {0, 0, 0};
}

void NavigationSystem::issueRequest(NavMeshAgent& a) {
  a.requestDue_ = false;
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  dtPolyRef ref = 0;
  Vector3 target;
  if (!dt_->snap(a.destination_, kDestinationExtents, &ref, &target)) {
    forgetTarget(a);
    a.motion_ = NavMeshAgent::Motion::Failed;
    a.pending_ = false;
    a.remaining_ = INFINITY;
    return;
  }
  const Vector3 pos = vec(ag->npos);
  const float straight = glm::distance(pos, target);
  a.destinationOffset_ = glm::distance(a.destination_, target);
  if (closeEnough(a, straight, a.destinationOffset_)) {
    a.requestedTarget_ = target;
    arrive(a, straight);
    return;
  }
  if (a.motion_ == NavMeshAgent::Motion::Following && a.crowdHasTarget_) {
    // The same destination again (units set theirs every frame): the path there stands.
    if (glm::distance(target, a.requestedTarget_) < 1e-3f) return;
    // A destination near the last searched one keeps the search: while it runs, the new end is
    // remembered and slid to once the path is there; after that the path's end slides along.
    if (glm::distance(target, a.searchedTarget_) < kRetargetDistance) {
      if (a.pending_) {
        a.requestedTarget_ = target;
        a.slideDue_ = true;
        return;
      }
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && slideEnd(a, target)) return;
    }
  }
  startSearch(a, ref, target);
}

void NavigationSystem::startSearch(NavMeshAgent& a, std::uint64_t ref, const Vector3& target) {
  dt_->crowd->requestMoveTarget(a.crowdIndex_, static_cast<dtPolyRef>(ref), raw(target));
  a.crowdHasTarget_ = true;
  a.requestedTarget_ = target;
  a.searchedTarget_ = target;
  a.slideDue_ = false;
  a.motion_ = NavMeshAgent::Motion::Following;
  a.pending_ = true;
  a.remaining_ = glm::distance(vec(dt_->crowd->getAgent(a.crowdIndex_)->npos), target);
}

bool NavigationSystem::slideEnd(NavMeshAgent& a, const Vector3& target) {
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  a.requestedTarget_ = target;
  if (!ag->corridor.moveTargetPosition(raw(target), dt_->query.get(), &dt_->filter)) return false;
  // Sliding stops at walls; a destination beyond one needs a search.
  if (glm::distance(vec(ag->corridor.getTarget()), target) > kArrivalTolerance) return false;
  // The crowd replans toward its own copy of the target when the path goes stale.
  dtVcopy(ag->targetPos, ag->corridor.getTarget());
  ag->targetRef = ag->corridor.getLastPoly();
  return true;
}

void NavigationSystem::afterStep(NavMeshAgent& a) {
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  if (a.halted_) {
    // Pushed by others while it was told to stand: put it back.
    if (glm::distance(vec(ag->npos), a.haltPosition_) > 1e-4f) {
      ag->corridor.movePosition(raw(a.haltPosition_), dt_->query.get(), &dt_->filter);
      dtVcopy(ag->npos, ag->corridor.getPos());
    }
    stand(*ag);
    return;
  }
  if (a.motion_ == NavMeshAgent::Motion::Arrived) {
    a.remaining_ = glm::distance(vec(ag->npos), a.requestedTarget_);
    return;
  }
  if (a.motion_ != NavMeshAgent::Motion::Following) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    a.motion_ = NavMeshAgent::Motion::Failed;
    a.pending_ = false;
    return;
  }
  a.pending_ = pendingState(ag->targetState);
  if (a.pending_) {
    a.remaining_ = glm::distance(vec(ag->npos), a.requestedTarget_);
    return;
  }
  if (a.slideDue_) {
    a.slideDue_ = false;
    dtPolyRef ref = 0;
    Vector3 target;
    if (!slideEnd(a, a.requestedTarget_) && dt_->snap(a.requestedTarget_, kDestinationExtents, &ref, &target)) {
      startSearch(a, ref, target);
      return;
    }
  }
  bool final = false;
  const float remaining = pathRemaining(*ag, &final);
  a.remaining_ = remaining;
  if (final && closeEnough(a, remaining, a.destinationOffset_)) arrive(a, remaining);
}

void NavigationSystem::writeBack(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = dt_->crowd->getAgent(a.crowdIndex_);
  Transform& t = a.transform();
  t.setPosition(vec(ag->npos));
  a.lastWritten_ = t.position();
  const bool walking = !a.halted_ && a.motion_ == NavMeshAgent::Motion::Following;
  a.velocity_ = walking ? vec(ag->vel) : Vector3(0, 0, 0);
  if (walking) turnToward(t, a.velocity_, a.angularSpeed, dt);
}

}  // namespace bf
