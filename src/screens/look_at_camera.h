#pragma once
// Turns its object away from the main camera every frame, so text on it reads from the camera.
#include "platform/core/component.h"

class LookAtCamera : public bf::Component {
 public:
  void Update() override;
};
