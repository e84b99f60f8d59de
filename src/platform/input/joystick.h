#pragma once
// The on-screen joystick: a finger pressed inside its area and dragged gives the axes, the
// offset from the area's centre over its radius (half the smaller side), within the unit circle;
// releasing returns them to 0. The handle (a child) follows the finger within the area.
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_behaviour.h"

namespace bf {

class Joystick : public UiBehaviour, public IPointerPressHandler, public IPointerReleaseHandler, public IDragHandler {
 public:
  Handle<GameObject> handle;
  float handleRange = 1.0f;  // how far the handle travels, as a fraction of the radius
  float deadZone = 0.0f;     // offsets shorter than this fraction of the radius read as 0

  Vector2 value() const { return value_; }
  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  // True while a finger holds it.
  bool held() const { return pointer_ != kNone; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerPress(PointerEventData& e) override;
  void OnPointerRelease(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override { follow(e); }
  void OnDrag(PointerEventData& e) override { follow(e); }
  void OnEndDrag(PointerEventData&) override {}

 private:
  static constexpr int kNone = -1000000;
  void follow(const PointerEventData& e);
  void reset();
  Vector2 value_{0, 0};
  int pointer_ = kNone;
};

}  // namespace bf
