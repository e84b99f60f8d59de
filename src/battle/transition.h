#pragma once
// A guarded way into a state: taken when its condition holds.
#include <functional>
#include <utility>

#include "battle/istate.h"

class Transition {
 public:
  Transition(IState* to, std::function<bool()> condition) : Condition(std::move(condition)), To(to) {}

  const std::function<bool()> Condition;
  IState* const To;
};
