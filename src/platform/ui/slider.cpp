/*
 * Maps a value between minValue and maxValue to a fraction of the track and back. Pointer events
 * turn a screen position into a fraction and go through SetValue, which notifies listeners;
 * PrepareLayout turns the value into anchors for the fill and the handle. Changing the value
 * therefore never moves them directly: they follow at the next layout.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace bf {

float Slider::clampValue(float v) const {
  // std::clamp needs its bounds in order, so limits set the wrong way round by code are sorted
  // first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// An empty range gives 0 instead of dividing by zero. With a range of 0 to 10 and whole numbers,
// 2.6 counts as 3 and gives 0.3.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((clampValue(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetValueWithoutNotify(float v) { value = clampValue(v); }

void Slider::SetValue(float v) {
  // Code may have written value directly, so the old one is clamped before comparing. A call that
  // ends on the same value notifies nobody, which keeps a drag within one whole-number step quiet.
  const float before = clampValue(value);
  value = clampValue(v);
  if (value == before) return;
  // The action may destroy this slider; the handle tells whether its members can still be touched
  // for the second notification.
  Handle<Slider> self(this);
  const UiActionArg a = UiActionArg::OfFloat(value);
  RunAction(gameObject(), &a);
  if (self) onValueChanged.Invoke(value);
}

void Slider::PrepareLayout() {
  Selectable::PrepareLayout();
  // This correction is silent: neither the action nor onValueChanged runs.
  value = clampValue(value);  // code may write value directly
  const float n = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (GameObject* fill = fillRect.get()) {
    RectTransform& rt = RectTransform::Of(*fill);
    Vector2 lo{0, 0}, hi{1, 1};
    // At n = 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed. Across the axis
    // it spans the whole parent.
    if (reversed) lo[axis] = 1 - n;
    else hi[axis] = n;
    rt.SetAnchors(lo, hi);
  }
  if (GameObject* handle = handleRect.get()) {
    RectTransform& rt = RectTransform::Of(*handle);
    Vector2 lo{0, 0}, hi{1, 1};
    // Both anchors meet on the axis, so the handle keeps its sizeDelta as its length there and
    // only its position follows the value.
    lo[axis] = hi[axis] = reversed ? 1 - n : n;
    rt.SetAnchors(lo, hi);
  }
}

void Slider::setFromPointer(const Vector2& p) {
  // The track is the fill's parent (the fill area), or the slider itself.
  RectTransform* track = nullptr;
  if (GameObject* fill = fillRect.get(); fill && fill->transform().parent())
    track = fill->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;
  // This is the rectangle of the last layout, in the same pixels as the pointer. A track with no
  // length yet is ignored below.
  const Rect r = track->screenRect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float length = horizontal ? r.width : r.height;
  if (length <= 0) return;
  // On a track starting at 100 and 200 pixels long, a pointer at 150 gives 0.25, or 0.75 when
  // reversed. Positions past the ends are clamped in setNormalizedValue.
  float n = horizontal ? (p.x - r.x) / length : (p.y - r.y) / length;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
  setNormalizedValue(n);
}

// The base call records the press even when the slider is not interactable; only the value is
// guarded. The value jumps to the pointer on press, without waiting for a drag.
void Slider::OnPointerPress(PointerEventData& e) {
  Selectable::OnPointerPress(e);
  if (IsInteractable()) setFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e) {
  if (IsInteractable()) setFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) setFromPointer(e.position);
}

}  // namespace bf

BF_ENUM_NAMES(bf::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

BF_COMPONENT_NAMED(bf::Slider, Slider, "Slider") {
  t.inherits<bf::Selectable>()
      .field("minValue", &bf::Slider::minValue)
      .field("maxValue", &bf::Slider::maxValue)
      .field("wholeNumbers", &bf::Slider::wholeNumbers)
      .field("value", &bf::Slider::value)
      .field("direction", &bf::Slider::direction)
      .field("fillRect", &bf::Slider::fillRect)
      .field("handleRect", &bf::Slider::handleRect)
      .field("action", &bf::UiActionBinding::action)
      .field("arg", &bf::UiActionBinding::arg)
      .check([](const bf::Slider& s, bf::LoadContext& ctx, const std::string& path) {
        // Reversed limits are reported at load, although clampValue copes with them when code sets
        // them later.
        if (s.maxValue < s.minValue) ctx.Error(path + "/maxValue", "must not be below minValue");
        if (s.value < s.minValue || s.value > s.maxValue) ctx.Error(path + "/value", "must be between minValue and maxValue");
        s.CheckAction(bf::UiArgType::Float, ctx, path);
      });
}
