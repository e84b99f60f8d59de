#pragma once
// The physical side of a battle unit and of its projectiles: the navigation agent, the colliders,
// rigid bodies and the physics queries, reached through one narrow set of calls. Units, states,
// spells and artillery go through these so that the battle logic reads the same whichever
// physics and navigation backends stand behind them.
#include <optional>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {
class NavMeshAgent;
class Collider;
}  // namespace bf

namespace unit_body {

// Navigation agent of the object itself (not of its children).
bf::Handle<bf::NavMeshAgent> FindAgent(bf::GameObject& object);
void SetAgentEnabled(const bf::Handle<bf::NavMeshAgent>& agent, bool enabled);
bool AgentEnabled(const bf::Handle<bf::NavMeshAgent>& agent);
void SetAgentStopped(const bf::Handle<bf::NavMeshAgent>& agent, bool stopped);
void SetAgentDestination(const bf::Handle<bf::NavMeshAgent>& agent, const bf::Vector3& destination);
void SetAgentSpeed(const bf::Handle<bf::NavMeshAgent>& agent, float speed);
float AgentSpeed(const bf::Handle<bf::NavMeshAgent>& agent);
// The unit's attack range; 0 without an agent.
float AgentStoppingDistance(const bf::Handle<bf::NavMeshAgent>& agent);

// The first collider of the object itself.
bf::Handle<bf::Collider> FindCollider(bf::GameObject& object);
void SetColliderEnabled(const bf::Handle<bf::Collider>& collider, bool enabled);
bool ColliderEnabled(const bf::Handle<bf::Collider>& collider);
bf::GameObject& ColliderObject(bf::Collider& collider);

// The scene object of every enabled collider within radius of center, over all layers, one
// entry per collider (an object with two colliders in range appears twice).
std::vector<bf::GameObject*> OverlapSphere(const bf::Vector3& center, float radius);
// The point where a ray first hits a collider of the given layers (all layers that ray casts do
// not ignore when layerMask is -1), without a length limit.
std::optional<bf::Vector3> RaycastPoint(const bf::Vector3& origin, const bf::Vector3& direction,
                                        int layerMask = -1);
// The same for many rays at once, against the world as it stands before any of them: a formation
// casts all its ground rays first and places its units after, so adding units never makes the
// physics world catch up between two rays.
std::vector<std::optional<bf::Vector3>> RaycastPoints(const std::vector<bf::Vector3>& origins,
                                                      const bf::Vector3& direction, int layerMask = -1);
int LayerMask(const char* layerName);

// Rigid body of the object: velocity set, a velocity change ignoring mass, a continuous force
// for one physics step.
void SetVelocity(bf::GameObject& object, const bf::Vector3& velocity);
void AddVelocityChange(bf::GameObject& object, const bf::Vector3& change);
void AddForce(bf::GameObject& object, const bf::Vector3& force);
bf::Vector3 Velocity(bf::GameObject& object);

// Magnitude of the vertical component of the physics world's gravity.
float GravityMagnitude();

}  // namespace unit_body
