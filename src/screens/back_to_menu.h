#pragma once
// A cover image that fades away as its screen opens, and the way back to the first scene of the
// build (the splash, which leads on to the menu).
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

class BackToMenu : public bf::Component {
 public:
  bf::Handle<bf::Image> transition;

  static constexpr float kFadeSeconds = 1.5f;

  void Start() override;
  void GoToMainMenu();
};
