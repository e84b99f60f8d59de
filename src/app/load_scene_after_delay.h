#pragma once
// Goes on to another scene once some real seconds have passed: the stand-in for a screen whose
// own logic decides when to move on (a splash, a loading screen).
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

class LoadSceneAfterDelay : public bf::Component {
 public:
  std::string sceneName;
  float delay = 1.0f;  // unscaled seconds, so a paused game still moves on

  void Start() override;

 private:
  bf::Routine LoadAfterDelay();
};
