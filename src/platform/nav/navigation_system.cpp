#include "platform/nav/navigation_system.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/portable_math.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_obstacle.h"
#include "platform/nav/nav_mesh_surface.h"

namespace bf {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 1024;
constexpr int kFirstCrowdCapacity = 64;
// Longer frames are walked in steps of at most this, so arrival is judged often enough that an
// agent never runs far past its stopping distance.
constexpr float kMaxCrowdStep = 1.0f / 20.0f;
// An agent with no stopping distance counts as arrived this close to its destination: the crowd
// slows down smoothly near the end of a path and would otherwise creep for a long time.
constexpr float kArrivalTolerance = 0.05f;
// A destination that moved less than this along the mesh slides the end of the current path
// instead of searching a new one: units chase moving targets by setting it every frame.
constexpr float kRetargetDistance = 1.0f;
// An object moved by someone else by less than this slides the agent along the mesh; a longer
// jump puts it down afresh.
constexpr float kSlideDistance = 1.0f;
constexpr float kExternalMoveEpsilon = 1e-3f;
const float kDestinationExtents[3] = {2.0f, 4.0f, 2.0f};
// An agent that closes on none of its neighbours faster than this (metres a second) has nothing
// to step round: a block marching in step, or one spreading out.
constexpr float kClosingSpeed = 0.5f;

struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

const float* raw(const Vector3& v) { return &v.x; }
Vector3 vec(const float* p) { return {p[0], p[1], p[2]}; }

std::string describe(const Vector3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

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

void stand(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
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

struct NavigationSystem::Detour {
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  dtQueryFilter filter;

  bool snap(const Vector3& point, const float* extents, dtPolyRef* ref, Vector3* onMesh) const {
    float nearest[3];
    *ref = 0;
    if (dtStatusFailed(query->findNearestPoly(raw(point), extents, &filter, ref, nearest)) || !*ref) return false;
    *onMesh = vec(nearest);
    return true;
  }
};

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

NavigationSystem& NavigationSystem::Get() { return Engine::current().GetOrAddSystem<NavigationSystem>(); }

NavigationSystem::NavigationSystem() : dt_(std::make_unique<Detour>()) {}

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->slot_ = static_cast<size_t>(-1);
  }
}

bool NavigationSystem::hasNavMesh() const { return dt_->mesh != nullptr; }

void NavigationSystem::ClearNavMesh() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->pending_ = false;
    a->velocity_ = {0, 0, 0};
  }
  inCrowd_ = 0;
  capacity_ = 0;
  crowdMaxRadius_ = 0;
  polygonCount_ = 0;
  // The crowd and the query point into the mesh: release them first.
  dt_->crowd.reset();
  dt_->query.reset();
  dt_->mesh.reset();
}

bool NavigationSystem::BuildNavMesh() {
  dirty_ = false;
  NavBuildInput input;
  NavMeshBuildSettings settings;
  bool any = false;
  for (NavMeshSurface* s : Engine::current().FindObjectsOfType<NavMeshSurface>()) {
    if (!s->isActiveAndEnabled()) continue;
    if (std::string problem = s->Problem(); !problem.empty()) {
      Debug::Log("NavMeshSurface on '" + s->gameObject().name + "': " + problem + "; the surface is left out");
      continue;
    }
    const NavMeshBuildSettings mine = s->Settings();
    if (!any) {
      settings = mine;
    } else {
      // Several surfaces: build for the largest agent on the finest grid any of them asks for.
      settings.agentRadius = std::max(settings.agentRadius, mine.agentRadius);
      settings.agentHeight = std::max(settings.agentHeight, mine.agentHeight);
      settings.agentMaxSlope = std::min(settings.agentMaxSlope, mine.agentMaxSlope);
      settings.agentMaxClimb = std::min(settings.agentMaxClimb, mine.agentMaxClimb);
      settings.cellSize = std::min(settings.cellSize, mine.cellSize);
    }
    any = true;
    s->AppendGeometry(input);
  }
  for (NavMeshObstacle* o : Engine::current().FindObjectsOfType<NavMeshObstacle>())
    if (o->isActiveAndEnabled()) input.obstacles.push_back(o->WorldVolume());

  const int capacity = std::max(capacity_, kFirstCrowdCapacity);
  ClearNavMesh();
  if (!any) return false;

  NavBuildResult built = BakeNavMesh(input, settings);
  if (!built.mesh) {
    Debug::Log("Navigation mesh not built: " + built.error);
    return false;
  }
  dt_->mesh = std::move(built.mesh);
  dt_->query.reset(dtAllocNavMeshQuery());
  dt_->crowd.reset(dtAllocCrowd());
  if (!dt_->query || dtStatusFailed(dt_->query->init(dt_->mesh.get(), kQueryNodes)) || !dt_->crowd) {
    Debug::Log("Navigation mesh not built: out of memory for its queries");
    ClearNavMesh();
    return false;
  }
  polygonCount_ = built.polygonCount;
  float maxRadius = settings.agentRadius;
  for (NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
  recreateCrowd(capacity, maxRadius);
  for (NavMeshAgent* a : agents_) place(*a, a->transform().position());
  return true;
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

void NavigationSystem::Register(NavMeshAgent& a) {
  if (a.slot_ != static_cast<size_t>(-1)) return;
  a.slot_ = agents_.size();
  agents_.push_back(&a);
  a.placementFailureLogged_ = false;
  // Not reported yet: a fresh copy of a template is often moved into place right after.
  place(a, a.transform().position(), false);
}

void NavigationSystem::Unregister(NavMeshAgent& a) {
  if (a.slot_ == static_cast<size_t>(-1)) return;
  removeFromCrowd(a);
  NavMeshAgent* last = agents_.back();
  agents_[a.slot_] = last;
  last->slot_ = a.slot_;
  agents_.pop_back();
  a.slot_ = static_cast<size_t>(-1);
  // Like a unit that lets go of its legs: the path is forgotten, the destination remembered.
  a.hasDestination_ = false;
  a.requestDue_ = false;
  a.pending_ = false;
  a.motion_ = NavMeshAgent::Motion::None;
  a.halted_ = false;
  a.velocity_ = {0, 0, 0};
  a.remaining_ = 0;
}

bool NavigationSystem::RequestDestination(NavMeshAgent& a) {
  a.hasDestination_ = true;
  a.requestDue_ = true;
  if (a.crowdIndex_ < 0) return true;  // handed over once the agent stands on a mesh
  sync(a);
  return a.motion_ != NavMeshAgent::Motion::Failed;
}

void NavigationSystem::ResetPath(NavMeshAgent& a) {
  a.hasDestination_ = false;
  a.requestDue_ = false;
  a.pending_ = false;
  a.motion_ = NavMeshAgent::Motion::None;
  a.remaining_ = 0;
  a.velocity_ = {0, 0, 0};
  if (a.crowdIndex_ < 0) return;
  forgetTarget(a);
  stand(*dt_->crowd->getEditableAgent(a.crowdIndex_));
}

bool NavigationSystem::Warp(NavMeshAgent& a, const Vector3& position) {
  ResetPath(a);
  removeFromCrowd(a);
  a.transform().setPosition(position);
  a.lastWritten_ = a.transform().position();
  return place(a, position);
}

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

void NavigationSystem::BeginFrame() {
  if (dirty_) BuildNavMesh();
}

void NavigationSystem::Update(float dt) {
  if (!dt_->crowd) return;
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0 && !place(a, a.transform().position(), true)) continue;
    applyParams(a);
    followExternalMove(a);
    sync(a);
  }
  if (dt <= 0 || inCrowd_ == 0) return;
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxCrowdStep - 1e-4f)));
  const float h = dt / static_cast<float>(steps);
  for (int s = 0; s < steps; ++s) {
    dt_->crowd->update(h, nullptr);
    for (NavMeshAgent* a : agents_)
      if (a->crowdIndex_ >= 0) afterStep(*a);
  }
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) writeBack(*a, dt);
}

void NavigationSystem::SceneActivated(Scene&) { BuildNavMesh(); }

void NavigationSystem::SceneUnloading(Scene& scene) {
  if (&scene == &Engine::current().activeScene()) ClearNavMesh();
}

bool NavigationSystem::SamplePosition(const Vector3& point, float maxDistance, Vector3* hit) const {
  if (!dt_->query || !(maxDistance >= 0)) return false;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  Vector3 onMesh;
  if (!dt_->snap(point, extents, &ref, &onMesh) || glm::distance(onMesh, point) > maxDistance) return false;
  if (hit) *hit = onMesh;
  return true;
}

NavMeshPathStatus NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to,
                                                  std::vector<Vector3>* corners) const {
  if (corners) corners->clear();
  if (!dt_->query) return NavMeshPathStatus::PathInvalid;
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!dt_->snap(from, kDestinationExtents, &startRef, &start) || !dt_->snap(to, kDestinationExtents, &endRef, &end))
    return NavMeshPathStatus::PathInvalid;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  dt_->query->findPath(startRef, endRef, raw(start), raw(end), &dt_->filter, polys.data(), &count, kMaxPathPolys);
  if (count == 0) return NavMeshPathStatus::PathInvalid;
  const bool complete = polys[static_cast<size_t>(count - 1)] == endRef;
  if (!complete) {
    float closest[3];
    dt_->query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], raw(end), closest, nullptr);
    end = vec(closest);
  }
  std::vector<float> points(kMaxPathPolys * 3);
  int pointCount = 0;
  dt_->query->findStraightPath(raw(start), raw(end), polys.data(), count, points.data(), nullptr, nullptr,
                               &pointCount, kMaxPathPolys);
  if (corners)
    for (int i = 0; i < pointCount; ++i) corners->push_back(vec(&points[static_cast<size_t>(i) * 3]));
  return complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

}  // namespace bf
