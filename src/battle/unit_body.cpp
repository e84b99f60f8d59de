#include "battle/unit_body.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/assets/asset_database.h"

#if __has_include("platform/physics/physics.h") && __has_include("platform/physics/collider.h") && \
    __has_include("platform/physics/rigidbody.h")
#define BF_UNIT_BODY_PHYSICS 1
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#else
#define BF_UNIT_BODY_PHYSICS 0
#endif

#if __has_include("platform/nav/nav_mesh_agent.h")
#define BF_UNIT_BODY_NAV 1
#include "platform/nav/nav_mesh_agent.h"
#else
#define BF_UNIT_BODY_NAV 0
#endif

namespace unit_body {

bool HasPhysics() { return BF_UNIT_BODY_PHYSICS != 0; }
bool HasNavigation() { return BF_UNIT_BODY_NAV != 0; }

#if BF_UNIT_BODY_NAV
bf::Handle<bf::NavMeshAgent> FindAgent(bf::GameObject& object) {
  return bf::Handle<bf::NavMeshAgent>(object.GetComponent<bf::NavMeshAgent>());
}
void SetAgentEnabled(const bf::Handle<bf::NavMeshAgent>& agent, bool enabled) {
  if (agent) agent->setEnabled(enabled);
}
bool AgentEnabled(const bf::Handle<bf::NavMeshAgent>& agent) { return agent && agent->enabled(); }
void SetAgentStopped(const bf::Handle<bf::NavMeshAgent>& agent, bool stopped) {
  if (agent) agent->isStopped = stopped;
}
void SetAgentDestination(const bf::Handle<bf::NavMeshAgent>& agent, const bf::Vector3& destination) {
  if (agent) agent->SetDestination(destination);
}
void SetAgentSpeed(const bf::Handle<bf::NavMeshAgent>& agent, float speed) {
  if (agent) agent->speed = speed;
}
float AgentSpeed(const bf::Handle<bf::NavMeshAgent>& agent) { return agent ? agent->speed : 0.0f; }
float AgentStoppingDistance(const bf::Handle<bf::NavMeshAgent>& agent) {
  return agent ? agent->stoppingDistance : 0.0f;
}
#else
bf::Handle<bf::NavMeshAgent> FindAgent(bf::GameObject&) { return {}; }
void SetAgentEnabled(const bf::Handle<bf::NavMeshAgent>&, bool) {}
bool AgentEnabled(const bf::Handle<bf::NavMeshAgent>&) { return false; }
void SetAgentStopped(const bf::Handle<bf::NavMeshAgent>&, bool) {}
void SetAgentDestination(const bf::Handle<bf::NavMeshAgent>&, const bf::Vector3&) {}
void SetAgentSpeed(const bf::Handle<bf::NavMeshAgent>&, float) {}
float AgentSpeed(const bf::Handle<bf::NavMeshAgent>&) { return 0.0f; }
float AgentStoppingDistance(const bf::Handle<bf::NavMeshAgent>&) { return 0.0f; }
#endif

#if BF_UNIT_BODY_PHYSICS
bf::Handle<bf::Collider> FindCollider(bf::GameObject& object) {
  return bf::Handle<bf::Collider>(object.GetComponent<bf::Collider>());
}
void SetColliderEnabled(const bf::Handle<bf::Collider>& collider, bool enabled) {
  if (collider) collider->setEnabled(enabled);
}
bool ColliderEnabled(const bf::Handle<bf::Collider>& collider) { return collider && collider->enabled(); }
bf::GameObject& ColliderObject(bf::Collider& collider) { return collider.gameObject(); }

std::vector<bf::GameObject*> OverlapSphere(const bf::Vector3& center, float radius) {
  std::vector<bf::GameObject*> out;
  for (bf::Collider* c : bf::Physics::OverlapSphere(center, radius, -1))
    if (c) out.push_back(&c->gameObject());
  return out;
}
std::optional<bf::Vector3> RaycastPoint(const bf::Vector3& origin, const bf::Vector3& direction, int layerMask) {
  bf::RaycastHit hit;
  const int mask = layerMask == -1 ? bf::Physics::DefaultRaycastLayers : layerMask;
  if (bf::Physics::Raycast(origin, direction, hit, std::numeric_limits<float>::infinity(), mask)) return hit.point;
  return std::nullopt;
}
int LayerMask(const char* layerName) { return bf::LayerMask::GetMask({std::string(layerName)}); }

void SetVelocity(bf::GameObject& object, const bf::Vector3& velocity) {
  if (auto* rb = object.GetComponent<bf::Rigidbody>()) rb->setVelocity(velocity);
}
void AddVelocityChange(bf::GameObject& object, const bf::Vector3& change) {
  if (auto* rb = object.GetComponent<bf::Rigidbody>()) rb->AddForce(change, bf::ForceMode::VelocityChange);
}
void AddForce(bf::GameObject& object, const bf::Vector3& force) {
  if (auto* rb = object.GetComponent<bf::Rigidbody>()) rb->AddForce(force, bf::ForceMode::Force);
}
bf::Vector3 Velocity(bf::GameObject& object) {
  auto* rb = object.GetComponent<bf::Rigidbody>();
  return rb ? rb->velocity() : bf::Vector3(0, 0, 0);
}
#else
bf::Handle<bf::Collider> FindCollider(bf::GameObject&) { return {}; }
void SetColliderEnabled(const bf::Handle<bf::Collider>&, bool) {}
bool ColliderEnabled(const bf::Handle<bf::Collider>&) { return false; }
// Without a physics system no collider exists, so no contact can name one.
bf::GameObject& ColliderObject(bf::Collider&) { std::terminate(); }
std::vector<bf::GameObject*> OverlapSphere(const bf::Vector3&, float) { return {}; }
std::optional<bf::Vector3> RaycastPoint(const bf::Vector3&, const bf::Vector3&, int) { return std::nullopt; }
int LayerMask(const char*) { return -1; }
void SetVelocity(bf::GameObject&, const bf::Vector3&) {}
void AddVelocityChange(bf::GameObject&, const bf::Vector3&) {}
void AddForce(bf::GameObject&, const bf::Vector3&) {}
bf::Vector3 Velocity(bf::GameObject&) { return {0, 0, 0}; }
#endif

float GravityMagnitude() {
#if BF_UNIT_BODY_PHYSICS
  return std::fabs(bf::Physics::gravity().y);
#endif
  if (auto* assets = bf::AssetDatabase::Find()) return std::fabs(assets->project().gravity);
  return 9.81f;
}

}  // namespace unit_body
