#pragma once
// Questions game code asks the interface about the pointer.
#include <vector>

#include "platform/core/math.h"

namespace bf {

class GameObject;

class EventSystem {
 public:
  // Whether the pointer's current position (the last touch or the mouse) is over an interface
  // element that takes ray casts under an enabled ray caster.
  static bool IsPointerOverGameObject();
  static bool IsPointerOverGameObject(const Vector2& screenPoint);
  // The elements under a point that take the pointer, top-most first.
  static std::vector<GameObject*> RaycastAll(const Vector2& screenPoint);
};

}  // namespace bf
