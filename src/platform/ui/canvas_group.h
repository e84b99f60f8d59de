#pragma once
// Fades and switches off a whole branch of the interface at once: alpha multiplies every
// graphic below, interactable false greys out the controls below, blocksRaycasts false lets the
// pointer pass through them.
#include "platform/core/component.h"

namespace bf {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips the drawing and the ray casts of everything below to this element's rectangle.
class RectMask2D : public Component {};

}  // namespace bf
