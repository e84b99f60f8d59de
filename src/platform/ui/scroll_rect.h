#pragma once
// A scroll view: dragging inside it moves its content (a child of the viewport) along the allowed
// axes, and on release the content coasts on, slowing down (inertia). The content never leaves
// the viewport: its edges stop at the viewport's edges (or its top-left corner stays put when it
// is smaller). The viewport clips what it shows; it is the content's parent.
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_behaviour.h"

namespace bf {

class RectTransform;

class ScrollRect : public UiBehaviour, public IDragHandler, public IScrollHandler {
 public:
  Handle<GameObject> content;
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  // The fraction of the speed left after one second of coasting.
  float decelerationRate = 0.135f;
  // Units the content moves per notch of the mouse wheel.
  float scrollSensitivity = 40.0f;

  Vector2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  // Stops the coasting at once.
  void StopMovement() { velocity_ = {0, 0}; }

  void PrepareLayout() override;
  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  RectTransform* contentRect() const;
  // Moves the content to `position` (anchoredPosition), kept inside the viewport; returns the
  // position it was given.
  Vector2 placeContent(Vector2 position);

  bool dragging_ = false;
  Vector2 pointerStart_{0, 0};
  Vector2 contentStart_{0, 0};
  Vector2 velocity_{0, 0};  // content units per second
  Vector2 lastPosition_{0, 0};
  bool hasLast_ = false;
};

}  // namespace bf
