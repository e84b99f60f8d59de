#include "platform/nav/nav_mesh_agent.h"

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/nav/navigation_system.h"

BF_ENUM_NAMES(bf::ObstacleAvoidanceType, "NoObstacleAvoidance", "LowQualityObstacleAvoidance",
              "MedQualityObstacleAvoidance", "GoodQualityObstacleAvoidance", "HighQualityObstacleAvoidance");

BF_COMPONENT_NAMED(bf::NavMeshAgent, NavMeshAgent, "NavMeshAgent") {
  t.field("speed", &bf::NavMeshAgent::speed)
      .field("acceleration", &bf::NavMeshAgent::acceleration)
      .field("angularSpeed", &bf::NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &bf::NavMeshAgent::stoppingDistance)
      .field("radius", &bf::NavMeshAgent::radius)
      .field("height", &bf::NavMeshAgent::height)
      .field("isStopped", &bf::NavMeshAgent::isStopped)
      .field("obstacleAvoidanceType", &bf::NavMeshAgent::obstacleAvoidanceType);
  t.check([](const bf::NavMeshAgent& a, bf::LoadContext& ctx, const std::string& path) {
    const std::pair<const char*, float> notNegative[] = {{"speed", a.speed},
                                                         {"acceleration", a.acceleration},
                                                         {"angularSpeed", a.angularSpeed},
                                                         {"stoppingDistance", a.stoppingDistance},
                                                         {"radius", a.radius}};
    for (const auto& [name, value] : notNegative)
      if (!(value >= 0)) ctx.Error(path + "/" + name, "must not be negative");
    if (!(a.height > 0)) ctx.Error(path + "/height", "must be above 0");
  });
}

namespace bf {

void NavMeshAgent::OnEnable() { NavigationSystem::Get().Register(*this); }

void NavMeshAgent::OnDisable() {
  if (auto* nav = Engine::current().GetSystem<NavigationSystem>()) nav->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isActiveAndEnabled() || slot_ == static_cast<size_t>(-1)) return false;
  destination_ = target;
  return NavigationSystem::Get().RequestDestination(*this);
}

void NavMeshAgent::ResetPath() {
  if (slot_ != static_cast<size_t>(-1)) NavigationSystem::Get().ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (slot_ == static_cast<size_t>(-1)) {
    transform().setPosition(position);
    return false;
  }
  return NavigationSystem::Get().Warp(*this, position);
}

bool NavMeshAgent::hasPath() const {
  return hasDestination_ && (motion_ == Motion::Arrived || (motion_ == Motion::Following && !pending_));
}

bool NavMeshAgent::pathPending() const { return hasDestination_ && (requestDue_ || pending_); }

}  // namespace bf
