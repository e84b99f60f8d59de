#pragma once
// A test helper: hides the pointer and keeps it inside the window.
#include "platform/core/component.h"

class CursorLockHide : public bf::Component {
 public:
  void Start() override;
  void Update() override;
};
