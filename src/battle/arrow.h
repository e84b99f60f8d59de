#pragma once
// An archer's arrow: taken from its pool, launched once, returned five seconds later. It only
// flies; the archer applies the hit itself.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class Arrow : public bf::Component {
 public:
  // The pool the arrow goes back to.
  std::string poolName = "PlayerArrows";

  void OnEnable() override;
  void AddForceToArrow(const bf::Vector3& force, const std::string& poolToReturnTo);

  static constexpr float kFlightSeconds = 5.0f;

 private:
  bf::Routine returnToPool(float time);
};
