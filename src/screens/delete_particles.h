#pragma once
// An effect that removes its own object once it has played out.
#include "platform/core/component.h"

class DeleteParticles : public bf::Component {
 public:
  float lifetime = 1;  // seconds of game time after start-up

  void Start() override;
};
