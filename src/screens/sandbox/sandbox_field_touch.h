#pragma once
// Hands the fingers that land on the sandbox's battlefield floor to the sandbox screen: the press
// drops a block where it landed, the lift ends the painting that follows the finger.
#include "platform/core/component.h"

class SandboxFieldTouch : public bf::Component {
 public:
  void OnPointerDown() override;
  void OnPointerUp() override;
};
