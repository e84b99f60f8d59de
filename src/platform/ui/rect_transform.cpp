/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a rectangle and a Transform position.
 * LayoutAsScreen sets up a root canvas and LayoutInParent places an element inside the rectangle
 * it is given, so a parent has to be laid out before its children. Both remember the local
 * position they wrote, and the next LayoutInParent takes any difference from it as a move made by
 * other code.
 */
#include "platform/ui/rect_transform.h"

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"

namespace bf {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  // Whatever the Transform holds now is where layout starts from; later moves are offsets.
  const Vector3 p = transform().localPosition();
  lastWrittenLocal_ = {p.x, p.y};
  hasWritten_ = true;
}

// The opposite corner is read first because offsetMax() is derived from the two fields overwritten
// here. With pivot 0.5, sizeDelta 100 and anchoredPosition 0 the corners are -50 and 50; setting
// the lower one to -30 gives size 80 and position 10, and the upper one stays at 50.
void RectTransform::setOffsetMin(const Vector2& v) {
  const Vector2 max = offsetMax();
  sizeDelta = max - v;
  anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::setOffsetMax(const Vector2& v) {
  const Vector2 min = offsetMin();
  sizeDelta = v - min;
  anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::LayoutInParent(const Rect& parentRect) {
  const Vector2 parentMin{parentRect.x, parentRect.y};
  const Vector2 parentSize{parentRect.width, parentRect.height};
  // A parent 200 wide with anchors at 0 and 1 and a sizeDelta of -20 gives a width of 180.
  const Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
  const Vector2 anchorRef = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);

  Transform& t = transform();
  const Vector3 local = t.localPosition();
  // A move through the Transform since the last layout (game code, a tween) moves the anchor offset.
  if (hasWritten_ && (local.x != lastWrittenLocal_.x || local.y != lastWrittenLocal_.y))
    anchoredPosition += Vector2(local.x, local.y) - lastWrittenLocal_;
  anchorRef_ = anchorRef;
  const Vector2 placed = anchorRef + anchoredPosition;
  t.setLocalPosition({placed.x, placed.y, local.z});
  // Must match what was just written to the Transform, or the next layout would count this
  // placement as a move and add it to anchoredPosition again.
  lastWrittenLocal_ = placed;
  hasWritten_ = true;
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Uses the stored anchor point, so a new anchoredPosition shows at once, while changed anchors,
// pivot or sizeDelta show only after the next layout.
Rect RectTransform::rectInParent() const {
  const Vector2 pivotAt = anchorRef_ + anchoredPosition;
  return {pivotAt.x + rect_.x, pivotAt.y + rect_.y, rect_.width, rect_.height};
}

void RectTransform::LayoutAsScreen(const Vector2& sizeUnits, float scaleFactor, const Vector2& screenPixels) {
  Transform& t = transform();
  const Vector3 centre{screenPixels.x * 0.5f, screenPixels.y * 0.5f, 0.0f};
  if (Transform* parent = t.parent()) {
    const Vector3 ps = parent->lossyScale();
    // A parent scaled to zero on an axis counts as 1, which avoids dividing by zero.
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 1.0f; };
    t.setPosition(centre);
    t.setRotation(Quaternion(1, 0, 0, 0));
    t.setLocalScale({scaleFactor * inv(ps.x), scaleFactor * inv(ps.y), 1.0f});
  } else {
    t.setLocalPosition(centre);
    t.setLocalRotation(Quaternion(1, 0, 0, 0));
    t.setLocalScale({scaleFactor, scaleFactor, 1.0f});
  }
  // Read back rather than taken from centre: under a parent, the local position differs from the
  // world position set above.
  const Vector3 local = t.localPosition();
  lastWrittenLocal_ = {local.x, local.y};
  hasWritten_ = true;
  pivot = {0.5f, 0.5f};
  anchorMin = anchorMax = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  sizeDelta = sizeUnits;
  rect_ = {-sizeUnits.x * 0.5f, -sizeUnits.y * 0.5f, sizeUnits.x, sizeUnits.y};
}

}  // namespace bf

BF_COMPONENT_NAMED(bf::RectTransform, RectTransform, "RectTransform") {
  t.field("anchorMin", &bf::RectTransform::anchorMin)
      .field("anchorMax", &bf::RectTransform::anchorMax)
      .field("pivot", &bf::RectTransform::pivot)
      .field("anchoredPosition", &bf::RectTransform::anchoredPosition)
      .field("sizeDelta", &bf::RectTransform::sizeDelta);
}
