#pragma once
// Removes its own object a set time after start-up.
#include "platform/core/component.h"

class DestroyObject : public bf::Component {
 public:
  void Start() override;

 private:
  friend struct DestroyObjectFields;
  float waittime = 0;  // seconds of game time, set in the scene
};
