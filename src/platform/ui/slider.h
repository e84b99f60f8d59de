#pragma once
// A value between minValue and maxValue, shown by a fill (fillRect, anchored from the start
// to the value) and a handle (handleRect, anchored at the value). Pressing or dragging inside it
// sets the value from the pointer; code sets it with value / SetValue. A change runs the
// file's action (given the value unless the file fixes an "arg") and the onValueChanged handlers.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"
#include "platform/ui/ui_event.h"

namespace bf {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public UiActionBinding {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  SliderDirection direction = SliderDirection::LeftToRight;
  Handle<GameObject> fillRect;
  Handle<GameObject> handleRect;
  UiEvent<float> onValueChanged;

  // Clamped (and rounded for whole numbers); a change runs the action and the handlers.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void PrepareLayout() override;
  void OnPointerPress(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData&) override {}

 private:
  float clampValue(float v) const;
  void setFromPointer(const Vector2& screenPoint);
};

}  // namespace bf
