#pragma once
// A screen of interface: a Canvas at the root of a tree of RectTransforms covers the whole
// screen. Canvases draw in increasing sortingOrder (ties in the order they were made), so a
// higher one is over a lower one and takes the pointer first. A Canvas below another one is part
// of it; only its own GraphicRaycaster decides whether its elements take the pointer.
//
// CanvasScaler gives the size of the canvas's units: with ScaleWithScreenSize the reference
// resolution is stretched to the screen, matching its width (match 0), its height (match 1) or
// a blend in between (on a log scale, so 0.5 treats doubling width and height alike).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

// Canvases are drawn over the 3D view, in screen pixels.
enum class RenderMode { ScreenSpaceOverlay };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  void Awake() override;
  void OnDestroy() override;

  // Screen pixels per canvas unit, as of the last layout.
  float scaleFactor() const { return scaleFactor_; }
  // True when no Canvas above this one in the hierarchy.
  bool isRootCanvas() const;
  // The order in which canvases were made, to break sortingOrder ties.
  unsigned long creationOrder() const { return creationOrder_; }

  // Internal: set by the layout pass.
  void setScaleFactor(float f) { scaleFactor_ = f; }

 private:
  float scaleFactor_ = 1.0f;
  unsigned long creationOrder_ = 0;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 = width, 1 = height

  // Screen pixels per canvas unit on a screen of that size.
  float ScaleFor(const Vector2& screen) const;
};

}  // namespace bf
