/*
 * Keeps the navigation agent on while the state is current, gives it the target's latest position
 * each tick, and switches it off on leaving.
 */
#include "battle/states/run_to_target.h"

#include <glm/geometric.hpp>
#include <utility>

#include "platform/core/time.h"
#include "platform/core/transform.h"

RunToTarget::RunToTarget(bf::Handle<bf::NavMeshAgent> agent, Character& character,
                         bf::Handle<bf::Animator> animator)
    : _character(character), _agent(std::move(agent)), _animator(std::move(animator)) {}

void RunToTarget::OnEnter() {
  if (_animator) _animator->SetTrigger("Run");
  TimeStuck = 0;
  unit_body::SetAgentEnabled(_agent, true);
  unit_body::SetAgentStopped(_agent, false);
}

void RunToTarget::Tick() {
  // A stun can switch the agent off while this state is current, so it is checked before each new
  // destination.
  if (unit_body::AgentEnabled(_agent) && _character.currentTarget)
    unit_body::SetAgentDestination(_agent, _character.currentTarget->transform().position());
  const bf::Vector3 position = _character.transform().position();
  // A distance is never negative, so only a frame with no movement at all counts; even a slight
  // drift adds nothing.
  if (glm::distance(position, _lastPosition) <= 0.0f) TimeStuck += bf::Time::deltaTime();
  _lastPosition = position;
}

void RunToTarget::OnExit() {
  unit_body::SetAgentEnabled(_agent, false);
  if (_animator) _animator->SetTrigger("Idle");
}
