#pragma once
// What the interface tells its elements about a pointer (a finger or the mouse). The pointer
// router finds, from the element under the pointer upwards, the first component that takes
// each kind of event:
//   press / release  — the element pressed (a button darkens), and released wherever it ends;
//   click            — release over the element that was pressed, unless a drag began;
//   drag             — movement past a few pixels after the press (a scroll view, a slider);
//   enter / exit     — a pointer moving over or off the element (the mouse's highlight);
//   scroll           — the mouse wheel turned over the element.
#include "platform/core/math.h"

namespace bf {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0, 0};       // screen pixels, lower-left origin
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};          // since the previous event of this pointer
  bool dragging = false;
  GameObject* pressed = nullptr;  // the element that took the press, if any
  Vector2 scrollDelta{0, 0};      // wheel notches; y > 0 is away from the user
};

class IPointerPressHandler {
 public:
  virtual ~IPointerPressHandler() = default;
  virtual void OnPointerPress(PointerEventData& e) = 0;
};
class IPointerReleaseHandler {
 public:
  virtual ~IPointerReleaseHandler() = default;
  virtual void OnPointerRelease(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IPointerHoverHandler {
 public:
  virtual ~IPointerHoverHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace bf
