#pragma once
// The state machine every battle unit ticks once per frame. It holds one current state, guarded
// transitions keyed by the run-time class of the state they leave, and any-transitions that are
// tried from every state first. One Tick takes at most one transition (the first true condition
// wins), then the state that is current ticks, so a state entered this frame also works this frame.
//
// All states, conditions and transitions are registered once, at the unit's start-up; Tick then
// walks the lists in place and allocates nothing.
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "battle/istate.h"
#include "battle/transition.h"
#include "platform/core/object_pool.h"

// Every unit's machine is walked each frame: it and its lists come from the object pools, so one
// unit's lie near the next one's.
class StateMachine : public bf::object_pool::Pooled {
 public:
  using Transitions = std::vector<Transition, bf::object_pool::Allocator<Transition>>;
  // Shared by every machine: the list of a state whose class has no transitions of its own.
  static const Transitions EmptyTransitions;

  StateMachine();
  // The current list points into this machine's own registry.
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // Every state of from's class leaves for `to` once `predicate` holds.
  void AddTransition(IState* from, IState* to, std::function<bool()> predicate);
  // From any state, tried before the current state's own transitions, in registration order.
  void AddAnyTransition(IState* state, std::function<bool()> predicate);
  // Leaves the current state (if any) and enters `state`; asking for the current one does nothing.
  void SetState(IState* state);
  void Tick();

  IState* currentState() const { return _currentState; }

 private:
  const Transition* GetTransition() const;

  IState* _currentState = nullptr;
  // Node-based, so a list keeps its address while other classes are added.
  std::unordered_map<std::type_index, Transitions, std::hash<std::type_index>, std::equal_to<std::type_index>,
                     bf::object_pool::Allocator<std::pair<const std::type_index, Transitions>>>
      _transitions;
  // Until the first SetState only any-transitions can fire.
  const Transitions _noTransitionsYet{};
  const Transitions* _currentTransitions = &_noTransitionsYet;
  Transitions _anyTransitions;
};
