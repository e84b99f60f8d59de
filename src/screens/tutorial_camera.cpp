/*
 * Each frame, moves the camera rig part of the way to a target offset from its position by the
 * joystick axes and clamped to the x and z limits.
 */
#include "screens/tutorial_camera.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "screens/tutorial_manager.h"

void TutorialCamera::Update() {
  bf::GameObject* rig = _mainCamParent.get();
  if (!rig) return;
  bf::Transform& pose = rig->transform();
  const bf::Vector3 at = pose.position();
  // Limits given the wrong way round still bound the rig instead of tripping std::clamp.
  const bf::Vector3 target(std::clamp(at.x - HintAxisHorizontal(), std::min(minX, maxX), std::max(minX, maxX)), at.y,
                           std::clamp(at.z - HintAxisVertical(), std::min(minZ, maxZ), std::max(minZ, maxZ)));
  // Capped at 1 so a long frame cannot overshoot: 0.5 s at sensitivity 4 gives 2, which becomes 1
  // and lands the rig exactly on the target.
  const float t = std::clamp(bf::Time::deltaTime() * sensitivity, 0.0f, 1.0f);
  pose.setPosition(at + (target - at) * t);
}

BF_COMPONENT(TutorialCamera) {
  t.field("maxZ", &TutorialCamera::maxZ)
      .field("minZ", &TutorialCamera::minZ)
      .field("maxX", &TutorialCamera::maxX)
      .field("minX", &TutorialCamera::minX)
      .field("sensitivity", &TutorialCamera::sensitivity)
      .field("_mainCamParent", &TutorialCamera::_mainCamParent);
}
