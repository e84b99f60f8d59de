// The navigation system's crowd: how agents join it, leave it and are carried over when it grows,
// the crowd's settings for each agent, and agents whose objects someone else moved.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_detour.h"
#include "platform/nav/navigation_system.h"

namespace bf {

using nav_detail::raw;
using nav_detail::vec;

namespace {

// An object moved by someone else by less than this slides the agent along the mesh; a longer
// jump puts it down afresh.
constexpr float kSlideDistance = 1.0f;
constexpr float kExternalMoveEpsilon = 1e-3f;
// An agent that closes on none of its neighbours faster than this (metres a second) has nothing
// to step round: a block marching in step, or one spreading out.
constexpr float kClosingSpeed = 0.5f;

std::string describe(const Vector3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

}  // namespace

// The crowd's settings for an agent, from its fields; remembers them so changes are noticed.
void NavigationSystem::crowdParams(NavMeshAgent& a, dtCrowdAgentParams* out) {
  NavMeshAgent::AppliedParams& applied = a.applied_;
  applied = {std::max(a.speed, 0.0f),
             std::max(a.acceleration, 0.0f),
             std::max(a.radius, 0.0f),
             std::max(a.height, 0.01f),
             a.obstacleAvoidanceType,
             a.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance && !a.movesWithNeighbours_};
  const float reach = std::max(applied.radius, 0.1f);
  dtCrowdAgentParams p{};
  p.radius = applied.radius;
  p.height = applied.height;
  p.maxAcceleration = applied.acceleration;
  p.maxSpeed = applied.speed;
  p.collisionQueryRange = reach * 12.0f;
  p.pathOptimizationRange = reach * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (applied.sampling) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(applied.avoidance) - 1);
  }
  p.queryFilterType = 0;
  p.userData = &a;
  *out = p;
}

void NavigationSystem::recreateCrowd(int capacity, float maxRadius) {
  struct Standing {
    NavMeshAgent* agent;
    Vector3 position, velocity;
  };
  std::vector<Standing> standing;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = dt_->crowd->getAgent(a->crowdIndex_);
    standing.push_back({a, vec(ag->npos), vec(ag->vel)});
    a->crowdIndex_ = -1;
  }
  inCrowd_ = 0;
  capacity_ = capacity;
  crowdMaxRadius_ = std::max(maxRadius, 0.1f);
  if (!dt_->crowd->init(capacity_, crowdMaxRadius_, dt_->mesh.get())) {
    Debug::Log("Navigation: out of memory for a crowd of " + std::to_string(capacity_) +
               " agents; agents stand still");
    dt_->crowd.reset();
    capacity_ = 0;
    return;
  }

  // Avoidance settings by quality, sampled ever more finely (as in Recast's own demo).
  dtObstacleAvoidanceParams params = *dt_->crowd->getObstacleAvoidanceParams(0);
  params.velBias = 0.5f;
  const unsigned char divs[] = {5, 5, 7, 7}, rings[] = {2, 2, 2, 3}, depth[] = {1, 2, 3, 3};
  for (int i = 0; i < 4; ++i) {
    params.adaptiveDivs = divs[i];
    params.adaptiveRings = rings[i];
    params.adaptiveDepth = depth[i];
    dt_->crowd->setObstacleAvoidanceParams(i, &params);
  }

  for (const Standing& s : standing) {
    if (!place(*s.agent, s.position)) continue;
    dtVcopy(dt_->crowd->getEditableAgent(s.agent->crowdIndex_)->vel, raw(s.velocity));
  }
}

bool NavigationSystem::place(NavMeshAgent& a, const Vector3& at, bool reportFailure) {
  if (!dt_->crowd || a.crowdIndex_ >= 0) return a.crowdIndex_ >= 0;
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
  if (inCrowd_ >= capacity_ || a.radius > crowdMaxRadius_) {
    recreateCrowd(inCrowd_ >= capacity_ ? capacity_ * 2 : capacity_, std::max(crowdMaxRadius_, a.radius));
    if (!dt_->crowd) return false;
  }

  dtCrowdAgentParams params;
  crowdParams(a, &params);
  const int index = dt_->crowd->addAgent(raw(onMesh), &params);
  if (index < 0) return false;
  a.crowdIndex_ = index;
  a.crowdHasTarget_ = false;
  ++inCrowd_;

  a.transform().setPosition(onMesh);
  a.lastWritten_ = a.transform().position();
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
  if (dt_->crowd) {
    dt_->crowd->removeAgent(a.crowdIndex_);
    --inCrowd_;
  }
  a.crowdIndex_ = -1;
}

bool NavigationSystem::movesWithNeighbours(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = dt_->crowd->getAgent(a.crowdIndex_);
  if (ag->boundary.getSegmentCount() > 0) return false;
  for (int i = 0; i < ag->nneis; ++i) {
    const dtCrowdAgent* other = dt_->crowd->getAgent(ag->neis[i].idx);
    float offset[3], closing[3];
    dtVsub(offset, other->npos, ag->npos);
    dtVsub(closing, ag->vel, other->vel);
    const float distance = dtMathSqrtf(dtVdot2D(offset, offset));
    if (distance < 1e-4f || dtVdot2D(closing, offset) > kClosingSpeed * distance) return false;
  }
  return true;
}

void NavigationSystem::applyParams(NavMeshAgent& a) {
  a.movesWithNeighbours_ = movesWithNeighbours(a);
  const NavMeshAgent::AppliedParams before = a.applied_;
  dtCrowdAgentParams params;
  crowdParams(a, &params);
  if (a.applied_ != before) dt_->crowd->updateAgentParameters(a.crowdIndex_, &params);
}

void NavigationSystem::followExternalMove(NavMeshAgent& a) {
  const Vector3 now = a.transform().position();
  const float moved = glm::distance(now, a.lastWritten_);
  if (moved <= kExternalMoveEpsilon) return;
  if (moved > kSlideDistance) {
    removeFromCrowd(a);
    place(a, now);
    return;
  }
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  ag->corridor.movePosition(raw(now), dt_->query.get(), &dt_->filter);
  dtVcopy(ag->npos, ag->corridor.getPos());
  if (a.halted_) a.haltPosition_ = vec(ag->npos);
  a.transform().setPosition(vec(ag->npos));
  a.lastWritten_ = a.transform().position();
}

}  // namespace bf
