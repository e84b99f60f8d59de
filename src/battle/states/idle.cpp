/*
 * Entering this state triggers the idle animation and switches the navigation agent off;
 * RunToTarget switches it on again when it is entered.
 */
#include "battle/states/idle.h"

#include <utility>

Idle::Idle(Character& character, bf::Handle<bf::Animator> animator, bf::Handle<bf::NavMeshAgent> agent,
           bf::Handle<bf::Collider> collider)
    : _animator(std::move(animator)),
      _agent(std::move(agent)),
      _collider(std::move(collider)),
      _character(character) {}

void Idle::OnEnter() {
  if (_animator) _animator->SetTrigger("Idle");
  unit_body::SetAgentEnabled(_agent, false);
}
