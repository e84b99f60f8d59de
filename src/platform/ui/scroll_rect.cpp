/*
 * Moves the content by drag, wheel and coasting, all through placeContent, which holds it inside
 * the viewport. A drag places the content from where both pointer and content started, while
 * LateUpdate measures the resulting speed frame by frame. Once the drag ends, LateUpdate spends
 * that speed as coasting. PrepareLayout makes sure the content's parent clips it.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace bf {
namespace {

// The shift along one axis that keeps [lo, hi] covering [viewLo, viewHi], or, when the content
// is the shorter, keeps its start (its top, or its left edge) at the viewport's.
float keepInside(float lo, float hi, float viewLo, float viewHi, bool startIsHigh) {
  // For a view from 0 to 100: content from 20 to 220 shifts by -20, content from -150 to 50 by
  // +50. Content from 30 to 70 is shorter than the view, so it shifts by +30 when its start is the
  // high end and by -30 otherwise.
  if (hi - lo <= viewHi - viewLo) return startIsHigh ? viewHi - hi : viewLo - lo;
  if (lo > viewLo) return viewLo - lo;
  if (hi < viewHi) return viewHi - hi;
  return 0;
}

}  // namespace

void ScrollRect::PrepareLayout() {
  // The viewport clips the content, whenever the content was set.
  if (RectTransform* c = contentRect(); c && c->transform().parent()) {
    GameObject& viewport = c->transform().parent()->gameObject();
    if (!viewport.GetComponent<RectMask2D>()) viewport.AddComponent<RectMask2D>();
  }
}

RectTransform* ScrollRect::contentRect() const {
  GameObject* c = content.get();
  return c ? &RectTransform::Of(*c) : nullptr;
}

// Sets the wanted position first and then corrects it, since rectInParent() follows
// anchoredPosition without a new layout. Both rectangles are in the viewport's units around its
// pivot, so they compare directly. An axis that is switched off keeps its position, and without a
// parent RectTransform nothing is held back.
Vector2 ScrollRect::placeContent(Vector2 position) {
  RectTransform* c = contentRect();
  if (!c) return position;
  Transform* parent = c->transform().parent();
  RectTransform* view = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  const Vector2 before = c->anchoredPosition;
  if (!horizontal) position.x = before.x;
  if (!vertical) position.y = before.y;
  c->anchoredPosition = position;
  if (view) {
    const Rect r = c->rectInParent();
    const Rect v = view->rect();
    const Vector2 shift{horizontal ? keepInside(r.x, r.x + r.width, v.x, v.x + v.width, false) : 0.0f,
                        vertical ? keepInside(r.y, r.y + r.height, v.y, v.y + v.height, true) : 0.0f};
    c->anchoredPosition += shift;
    // Reaching an edge ends the speed on that axis only; the other goes on coasting.
    if (shift.x != 0) velocity_.x = 0;
    if (shift.y != 0) velocity_.y = 0;
  }
  return c->anchoredPosition;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = contentRect();
  if (!c) return;
  dragging_ = true;
  velocity_ = {0, 0};
  // The drag counts from the press, not from where it was recognised, so the OnDrag call below
  // makes up the first few pixels.
  pointerStart_ = e.pressPosition;
  contentStart_ = c->anchoredPosition;
  lastPosition_ = c->anchoredPosition;
  hasLast_ = true;
  OnDrag(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = contentRect();
  if (!c || !dragging_) return;
  const Transform* parent = c->transform().parent();
  const RectTransform* view = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  // Pointer positions are screen pixels and the content moves in viewport units: at 2 pixels per
  // unit, a 50 pixel drag moves it 25.
  const Vector2 ppu = view ? view->pixelsPerUnit() : Vector2(1, 1);
  const Vector2 moved{(e.position.x - pointerStart_.x) / (ppu.x != 0 ? ppu.x : 1),
                      (e.position.y - pointerStart_.y) / (ppu.y != 0 ? ppu.y : 1)};
  // Start plus total movement, rather than a sum of deltas, keeps the content under the pointer
  // again after it was held at an edge.
  placeContent(contentStart_ + moved);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = contentRect();
  if (!c || dragging_) return;
  Vector2 d = e.scrollDelta;
  // A wheel turned away from the user shows what is above; a list that only scrolls sideways
  // takes the wheel sideways.
  d.y = -d.y;
  // d.y is already negated, so this is the wheel's own value: one notch away from the user moves
  // the content right, towards its left end.
  if (horizontal && !vertical && d.x == 0) d.x = -d.y;
  velocity_ = {0, 0};
  placeContent(c->anchoredPosition + d * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = contentRect();
  if (!c) return;
  // Scroll views follow the real clock, so they still scroll in a paused game.
  const float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  if (dragging_) {
    if (inertia && hasLast_) {
      // Measured from where the content really went, so pushing against an edge builds no speed,
      // and holding still before release lets the speed die away.
      const Vector2 now = (c->anchoredPosition - lastPosition_) / dt;
      // At 60 frames a second each frame takes in about a sixth of the new speed; from a tenth of
      // a second up it takes all of it.
      const float blend = std::min(1.0f, dt * 10.0f);
      velocity_ += (now - velocity_) * blend;
    }
  } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
    // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is 135
    // after one second, however many frames that took.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // The decay alone would never reach zero, so below one unit per second it stops.
    if (glm::length(velocity_) < 1.0f) velocity_ = {0, 0};
    placeContent(c->anchoredPosition + velocity_ * dt);
  } else if (!inertia) {
    velocity_ = {0, 0};
  }
  lastPosition_ = c->anchoredPosition;
  hasLast_ = true;
}

}  // namespace bf

BF_COMPONENT_NAMED(bf::ScrollRect, ScrollRect, "ScrollRect") {
  t.field("content", &bf::ScrollRect::content)
      .field("horizontal", &bf::ScrollRect::horizontal)
      .field("vertical", &bf::ScrollRect::vertical)
      .field("inertia", &bf::ScrollRect::inertia)
      .field("decelerationRate", &bf::ScrollRect::decelerationRate)
      .field("scrollSensitivity", &bf::ScrollRect::scrollSensitivity)
      .check([](const bf::ScrollRect& s, bf::LoadContext& ctx, const std::string& path) {
        // LateUpdate clamps to the same range, as code can set the field after loading.
        if (s.decelerationRate < 0 || s.decelerationRate > 1)
          ctx.Error(path + "/decelerationRate", "must be between 0 and 1");
      });
}
