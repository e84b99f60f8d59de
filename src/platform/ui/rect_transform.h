#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle by anchors.
//
// Anchors are fractions of the parent's rectangle (0,0 lower-left, 1,1 upper-right). With both
// anchors at one point, sizeDelta is the size and anchoredPosition the offset of the pivot from
// that point; with anchors apart, the rectangle stretches and sizeDelta is how much larger than
// the anchored area it is. Units are the canvas's reference units (see CanvasScaler).
//
// The interface lays out every element once a frame (and before pointer input is handled). It
// keeps the object's Transform in step: localPosition is the pivot relative to the parent's
// pivot, so moving an element through its Transform (or a tween) moves anchoredPosition with it,
// and transform().position() of an element is its pivot in screen pixels.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The element's RectTransform, added when it has none.
  static RectTransform& Of(GameObject& object);

  void Awake() override;

  // Lower-left corner relative to the anchors' lower-left / upper-right corner.
  Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot); }
  void setOffsetMin(const Vector2& v);
  void setOffsetMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin = min;
    anchorMax = max;
  }

  // The rectangle in its own units with the pivot at the origin, as of the last layout.
  Rect rect() const { return rect_; }
  // The rectangle on the screen in pixels (lower-left origin), as of the last layout.
  Rect screenRect() const { return screenRect_; }
  // Screen pixels per unit of this element (the canvas scale times any animated scale).
  Vector2 pixelsPerUnit() const { return pixelsPerUnit_; }
  // The rectangle in the parent's units (the parent's pivot at the origin), from the current
  // anchoredPosition and the parent's size as of the last layout; valid between layouts.
  Rect rectInParent() const;

  // Internal, for the layout pass. Places this element in the parent rectangle and writes the pose to the Transform.
  void LayoutInParent(const Rect& parentRect);
  // Places a root canvas over the whole screen.
  void LayoutAsScreen(const Vector2& sizeUnits, float scaleFactor, const Vector2& screenPixels);
  void setScreenRect(const Rect& r) { screenRect_ = r; }
  void setPixelsPerUnit(const Vector2& p) { pixelsPerUnit_ = p; }

 private:
  Rect rect_{};
  Rect screenRect_{};
  Vector2 pixelsPerUnit_{1, 1};
  Vector2 anchorRef_{0, 0};  // where the anchors put the pivot in the parent, as of the last layout
  Vector2 lastWrittenLocal_{0, 0};
  bool hasWritten_ = false;
};

}  // namespace bf
