/*
 * Forwards the battle's requests to the navigation agent, collider, rigid body and physics
 * queries. Components are optional: when one is missing, setters do nothing and getters answer
 * false or zero, so callers need no checks of their own. Agents and colliders are looked up once
 * and passed back in as handles, while rigid bodies are looked up on the object at every call.
 */
#include "battle/unit_body.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace unit_body {

bf::Handle<bf::NavMeshAgent> FindAgent(bf::GameObject& object) {
  return bf::Handle<bf::NavMeshAgent>(object.GetComponent<bf::NavMeshAgent>());
}
void SetAgentEnabled(const bf::Handle<bf::NavMeshAgent>& agent, bool enabled) {
  if (agent) agent->setEnabled(enabled);
}
// False means either no agent or a disabled one; callers cannot tell which.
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
  for (bf::Collider* c : bf::Physics::OverlapSphere(center, radius, bf::Physics::AllLayers))
    if (c) out.push_back(&c->gameObject());
  return out;
}
// An empty result means the ray hit nothing on the chosen layers.
std::optional<bf::Vector3> RaycastPoint(const bf::Vector3& origin, const bf::Vector3& direction,
                                        int layerMask) {
  bf::RaycastHit hit;
  // Taken as a bit mask, -1 would select every layer, including those that ray casts skip by
  // default, so it is swapped for the default mask before the cast.
  const int mask = layerMask == -1 ? bf::Physics::DefaultRaycastLayers : layerMask;
  if (bf::Physics::Raycast(origin, direction, hit, std::numeric_limits<float>::infinity(), mask))
    return hit.point;
  return std::nullopt;
}
// Results match the origins index by index, and a miss keeps its place as an empty entry: if the
// second of three rays misses, the result is point, empty, point.
std::vector<std::optional<bf::Vector3>> RaycastPoints(const std::vector<bf::Vector3>& origins,
                                                      const bf::Vector3& direction, int layerMask) {
  std::vector<std::optional<bf::Vector3>> points;
  points.reserve(origins.size());
  for (const bf::Vector3& origin : origins) points.push_back(RaycastPoint(origin, direction, layerMask));
  return points;
}
int LayerMask(const char* layerName) { return bf::LayerMask::GetMask({std::string(layerName)}); }

void SetVelocity(bf::GameObject& object, const bf::Vector3& velocity) {
  if (auto* rb = object.GetComponent<bf::Rigidbody>()) rb->setVelocity(velocity);
}
void AddVelocityChange(bf::GameObject& object, const bf::Vector3& change) {
  if (auto* rb = object.GetComponent<bf::Rigidbody>()) rb->AddForce(change, bf::ForceMode::VelocityChange);
}
// Unlike AddVelocityChange, the effect depends on the body's mass: a force of 10 accelerates a
// mass of 2 by 5. A lasting push needs a call for each physics step.
void AddForce(bf::GameObject& object, const bf::Vector3& force) {
  if (auto* rb = object.GetComponent<bf::Rigidbody>()) rb->AddForce(force, bf::ForceMode::Force);
}
// Zero is returned for a body at rest and for an object without a body alike.
bf::Vector3 Velocity(bf::GameObject& object) {
  auto* rb = object.GetComponent<bf::Rigidbody>();
  return rb ? rb->velocity() : bf::Vector3(0, 0, 0);
}

// The sign is dropped, so gravity of (0, -10, 0) gives 10; sideways components are ignored.
float GravityMagnitude() { return std::fabs(bf::Physics::gravity().y); }

}  // namespace unit_body
