#pragma once
// Samples the on-screen joystick once per frame, for the battle camera and the hints.
#include "platform/core/component.h"
#include "platform/core/object.h"

class InputManager : public bf::Component {
 public:
  // Keep-first.
  static inline bf::Handle<InputManager> Instance;
  float horizontal = 0;  // −1..1, 0 at rest
  float vertical = 0;
  bool logInput = false;  // writes both axes to the debug log every frame

  void Awake() override;
  void Update() override;
};
