/*
 * Registers canvases with the UI system as they wake and go, and works out how many screen pixels
 * one canvas unit covers. ScaleFor depends only on the scaler's fields and the given screen size,
 * and the component descriptions at the end bind those fields to names and check their ranges on
 * load.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bf {
namespace {
// Counts up and is never wound back, so a destroyed canvas does not free its number. The first
// canvas gets 1; 0 means Awake has not run.
unsigned long nextCanvasOrder = 0;
}

void Canvas::Awake() {
  creationOrder_ = ++nextCanvasOrder;
  RectTransform::Of(gameObject());
  UiSystem::Get().AddCanvas(this);
}

void Canvas::OnDestroy() {
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

float CanvasScaler::ScaleFor(const Vector2& screen) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Guards the divisions and logarithms below, which need positive sizes.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float byWidth = screen.x / referenceResolution.x;
  const float byHeight = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    // For an 800x600 reference on a 1600x900 screen the ratios are 2 and 1.5. Expand takes 1.5, so
    // the whole reference area fits; Shrink takes 2, so the screen is filled and some height is
    // cut.
    case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Averaging logarithms gives a weighted geometric mean: ratios 2 and 1.5 at match 0.5 give
      // about 1.73, the square root of 3.
      const float logScale = std::log2(byWidth) * (1.0f - match) + std::log2(byHeight) * match;
      return std::exp2(logScale);
    }
  }
}

}  // namespace bf

BF_ENUM_NAMES(bf::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
BF_ENUM_NAMES(bf::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

BF_ENUM_NAMES(bf::RenderMode, "ScreenSpaceOverlay");

BF_COMPONENT_NAMED(bf::Canvas, Canvas, "Canvas") {
  t.field("renderMode", &bf::Canvas::renderMode).field("sortingOrder", &bf::Canvas::sortingOrder);
}

BF_COMPONENT_NAMED(bf::CanvasScaler, CanvasScaler, "CanvasScaler") {
  t.field("uiScaleMode", &bf::CanvasScaler::uiScaleMode)
      .field("scaleFactor", &bf::CanvasScaler::scaleFactor)
      .field("referenceResolution", &bf::CanvasScaler::referenceResolution)
      .field("screenMatchMode", &bf::CanvasScaler::screenMatchMode)
      .field("matchWidthOrHeight", &bf::CanvasScaler::matchWidthOrHeight)
      .check([](const bf::CanvasScaler& s, bf::LoadContext& ctx, const std::string& path) {
        // These checks apply whatever uiScaleMode is, so even fields that the chosen mode ignores
        // must be in range.
        if (s.matchWidthOrHeight < 0 || s.matchWidthOrHeight > 1)
          ctx.Error(path + "/matchWidthOrHeight", "must be between 0 (width) and 1 (height)");
        if (s.referenceResolution.x <= 0 || s.referenceResolution.y <= 0)
          ctx.Error(path + "/referenceResolution", "both sides must be above 0");
        if (s.scaleFactor <= 0) ctx.Error(path + "/scaleFactor", "must be above 0");
      });
}
