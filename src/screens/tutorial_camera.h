#pragma once
// A camera rig that pans with the joystick from the first frame, without the battle camera's
// glide: sideways moves along −x, forward along −z, within the limits.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class TutorialCamera : public bf::Component {
 public:
  float maxZ = 0;
  float minZ = 0;
  float maxX = 0;
  float minX = 0;
  float sensitivity = 0;
  // The rig it moves.
  bf::Handle<bf::GameObject> _mainCamParent;

  void Update() override;
};
