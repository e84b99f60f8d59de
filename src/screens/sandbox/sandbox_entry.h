#pragma once
// The menu's way into the sandbox: its button opens the scene "Sandbox" behind the loading
// screen, as Play opens a level.
#include "platform/core/component.h"

class SandboxEntry : public bf::Component {
 public:
  static constexpr const char* kScene = "Sandbox";
  void Open();
};
