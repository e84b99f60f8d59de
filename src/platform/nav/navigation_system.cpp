// The navigation system's life: the mesh built for the active scene and released with it, the
// agents registered with it, their requests, and the frame's crowd update. Agents join and leave
// the crowd in nav_crowd.cpp (its steering is steering_crowd.cpp), how agents walk and arrive is
// in nav_agent_motion.cpp, the mesh queries in nav_queries.cpp.
#include "platform/nav/navigation_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/prefetch.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/nav/nav_mesh_obstacle.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_detour.h"

namespace bf {

namespace {

constexpr int kQueryNodes = 2048;
// Longer frames are walked in steps of at most this, so arrival is judged often enough that an
// agent never runs far past its stopping distance.
constexpr float kMaxCrowdStep = 1.0f / 20.0f;

// A frame visits every agent and its object, each in memory of its own: waiting for each in turn
// costs more than the work on it. The ones a few places ahead are asked for early, so their
// memory arrives while this one is worked on (the agent first, its object once the agent, which
// points to it, is at hand).
constexpr size_t kAgentsAhead = 16;
constexpr size_t kObjectsAhead = 8;

// Always inlined, as Prefetch is.
[[gnu::always_inline]] inline void prefetchAhead(const std::vector<NavMeshAgent*>& agents, size_t i) {
  if (i + kAgentsAhead < agents.size()) Prefetch(agents[i + kAgentsAhead], sizeof(NavMeshAgent));
  if (i + kObjectsAhead < agents.size()) Prefetch(&agents[i + kObjectsAhead]->transform(), sizeof(Transform));
}

}  // namespace

NavigationSystem& NavigationSystem::Get() { return Engine::current().GetOrAddSystem<NavigationSystem>(); }

NavigationSystem::NavigationSystem() : dt_(std::make_unique<Detour>()) {}

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->slot_ = static_cast<size_t>(-1);
    a->system_ = nullptr;
  }
}

bool NavigationSystem::hasNavMesh() const { return dt_->mesh != nullptr; }

int NavigationSystem::crowdCapacity() const { return dt_->crowd.slots(); }

void NavigationSystem::ClearNavMesh() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->pending_ = false;
    a->velocity_ = {0, 0, 0};
  }
  inCrowd_ = 0;
  polygonCount_ = 0;
  // The crowd and the query point into the mesh: release them first.
  dt_->crowd.Reset(nullptr, nullptr, nullptr);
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

  ClearNavMesh();
  if (!any) return false;

  NavBuildResult built = BakeNavMeshKept(input, settings);
  if (!built.mesh) {
    Debug::Log("Navigation mesh not built: " + built.error);
    return false;
  }
  dt_->mesh = std::move(built.mesh);
  dt_->query.reset(dtAllocNavMeshQuery());
  if (!dt_->query || dtStatusFailed(dt_->query->init(dt_->mesh.get(), kQueryNodes))) {
    Debug::Log("Navigation mesh not built: out of memory for its queries");
    ClearNavMesh();
    return false;
  }
  polygonCount_ = built.polygonCount;
  ++meshGeneration_;
  dt_->crowd.Reset(dt_->mesh.get(), dt_->query.get(), &dt_->filter);
  for (NavMeshAgent* a : agents_) place(*a, a->transform().position());
  return true;
}

void NavigationSystem::Register(NavMeshAgent& a) {
  if (a.slot_ != static_cast<size_t>(-1)) return;
  a.slot_ = agents_.size();
  a.system_ = this;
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
  a.system_ = nullptr;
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
  if (a.crowdIndex_ >= 0) dt_->crowd.ClearPath(a.crowdIndex_);
}

bool NavigationSystem::Warp(NavMeshAgent& a, const Vector3& position) {
  ResetPath(a);
  removeFromCrowd(a);
  a.transform().setPosition(position);
  a.lastWritten_ = a.transform().position();
  a.writtenChangesKnown_ = false;
  return place(a, position);
}

void NavigationSystem::BeginFrame() {
  if (dirty_) BuildNavMesh();
}

void NavigationSystem::Update(float dt) {
  if (!dt_->crowd.ready()) return;
  for (size_t i = 0; i < agents_.size(); ++i) {
    prefetchAhead(agents_, i);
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
    dt_->crowd.Step(h);
    if (s + 1 == steps) break;
    for (NavMeshAgent* a : agents_)
      if (a->crowdIndex_ >= 0) afterStep(*a);
  }
  // After the last step each agent is judged and written back in one visit: both touch only the
  // agent itself and its own slot of the crowd.
  for (size_t i = 0; i < agents_.size(); ++i) {
    prefetchAhead(agents_, i);
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) continue;
    afterStep(a);
    writeBack(a, dt);
  }
}

void NavigationSystem::SceneActivated(Scene&) { BuildNavMesh(); }

void NavigationSystem::SceneUnloading(Scene& scene) {
  if (&scene == &Engine::current().activeScene()) ClearNavMesh();
}

}  // namespace bf
