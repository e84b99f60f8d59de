#pragma once
// One state of a unit's state machine: the work of a frame, and what happens on the way in and
// out. States belong to the unit that registered them.
class IState {
 public:
  virtual ~IState() = default;
  virtual void Tick() = 0;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
};
