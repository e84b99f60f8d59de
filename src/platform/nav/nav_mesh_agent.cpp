/*
 * Registers the agent's fields with the ranges a scene may give them, and passes its public calls
 * on to the navigation system, which plans and moves. Enabling registers the agent and disabling
 * takes it out again. In between, slot_ tells whether system_ may be used: at the value -1 the
 * agent belongs to no system, so calls that need one are refused or do nothing.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/nav/navigation_system.h"

BF_ENUM_NAMES(bf::ObstacleAvoidanceType, "NoObstacleAvoidance", "LowQualityObstacleAvoidance",
              "MedQualityObstacleAvoidance", "GoodQualityObstacleAvoidance", "HighQualityObstacleAvoidance");

BF_COMPONENT_NAMED(bf::NavMeshAgent, NavMeshAgent, "NavMeshAgent") {
  t.field("speed", &bf::NavMeshAgent::speed, bf::Range::Above(0).AtMost(1000))
      .field("acceleration", &bf::NavMeshAgent::acceleration, bf::Range::AtLeast(0).AtMost(1e4))
      .field("angularSpeed", &bf::NavMeshAgent::angularSpeed, bf::Range::AtLeast(0).AtMost(1e5))
      .field("stoppingDistance", &bf::NavMeshAgent::stoppingDistance, bf::Range::AtLeast(0).AtMost(1000))
      .field("radius", &bf::NavMeshAgent::radius, bf::Range::Above(0).AtMost(1000))
      .field("height", &bf::NavMeshAgent::height, bf::Range::Above(0).AtMost(1000))
      .field("isStopped", &bf::NavMeshAgent::isStopped)
      .field("obstacleAvoidanceType", &bf::NavMeshAgent::obstacleAvoidanceType);
}

namespace bf {

void NavMeshAgent::OnEnable() { NavigationSystem::Get().Register(*this); }

void NavMeshAgent::OnDisable() {
  // The lookup may give null, and then there is nothing left to unregister from.
  if (auto* nav = Engine::current().GetSystem<NavigationSystem>()) nav->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isActiveAndEnabled() || slot_ == static_cast<size_t>(-1)) return false;
  // Stored before the call because the system is handed only the agent, not the target.
  destination_ = target;
  return system_->RequestDestination(*this);
}

void NavMeshAgent::ResetPath() {
  if (slot_ != static_cast<size_t>(-1)) system_->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  // Without a system the object is still moved, exactly to position rather than to the mesh; false
  // says that no mesh was involved.
  if (slot_ == static_cast<size_t>(-1)) {
    transform().setPosition(position);
    return false;
  }
  return system_->Warp(*this, position);
}

bool NavMeshAgent::hasPath() const {
  // An agent that has arrived keeps its path while it keeps its destination. One that is following
  // has a path only once the crowd has stepped along it.
  return hasDestination_ && (motion_ == Motion::Arrived || (motion_ == Motion::Following && !pending_));
}

bool NavMeshAgent::pathPending() const { return hasDestination_ && (requestDue_ || pending_); }

}  // namespace bf
