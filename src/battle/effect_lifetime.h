#pragma once
// A visual effect (a spell's glow, an explosion) that clears itself away once it has played.
#include "platform/core/component.h"

class EffectLifetime : public bf::Component {
 public:
  // Seconds of game time the effect stays; 0 or less keeps it for the rest of the level.
  float seconds = 1.5f;
  void Start() override;
};
