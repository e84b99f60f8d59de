/*
 * Holds the current state and replaces it when a condition comes true: the old state exits, the
 * new state's transition list is selected, and the new state enters. Lists are found by run-time
 * class, so two state objects of one class share theirs.
 */
#include "battle/state_machine.h"

#include <typeinfo>
#include <utility>

const StateMachine::Transitions StateMachine::EmptyTransitions;

StateMachine::StateMachine() = default;

void StateMachine::AddTransition(IState* from, IState* to, std::function<bool()> predicate) {
  // operator[] creates the class's empty list on first use.
  _transitions[std::type_index(typeid(*from))].emplace_back(to, std::move(predicate));
}

void StateMachine::AddAnyTransition(IState* state, std::function<bool()> predicate) {
  _anyTransitions.emplace_back(state, std::move(predicate));
}

void StateMachine::SetState(IState* state) {
  if (state == _currentState) return;
  if (_currentState) _currentState->OnExit();
  _currentState = state;
  const auto found = _transitions.find(std::type_index(typeid(*state)));
  // Register a class's first transition before entering it: a state entered without a list stays
  // on EmptyTransitions until the next change of state.
  _currentTransitions = found != _transitions.end() ? &found->second : &EmptyTransitions;
  _currentState->OnEnter();
}

void StateMachine::Tick() {
  if (const Transition* transition = GetTransition()) SetState(transition->To);
  if (_currentState) _currentState->Tick();
}

// An any-transition that stays true is returned again each frame; SetState ignores it once its
// target is current, but the state's own transitions are then not tried.
const Transition* StateMachine::GetTransition() const {
  // By index: a condition may register further transitions without upsetting the walk.
  for (size_t i = 0; i < _anyTransitions.size(); ++i)
    if (_anyTransitions[i].Condition()) return &_anyTransitions[i];
  const Transitions& current = *_currentTransitions;
  for (size_t i = 0; i < current.size(); ++i)
    if (current[i].Condition()) return &current[i];
  return nullptr;
}
