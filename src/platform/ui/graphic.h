#pragma once
// Something the interface draws: a coloured element that may take the pointer (raycastTarget).
// Controls tint their graphic (a pressed button darkens) without touching its own colour.
#include "platform/core/math.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_draw_list.h"

namespace bf {

// Where and how a graphic is drawn this frame.
struct GraphicDrawContext {
  Rect pixelRect;              // the element on the screen
  Rect localRect;              // the element in its own units (pivot at the origin)
  Vector2 pixelsPerUnit{1, 1}; // the element's scale on the screen, animation included
  float rasterScale = 1;       // pixels per unit of the canvas at rest (text is rasterised at this size)
  Rect clip{0, 0, 0, 0};       // zero size: no clipping
};

class Graphic : public UiBehaviour {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // The colour drawn: color × the control's tint × the fade.
  Color drawColor() const;
  void setStateTint(const Color& c) { stateTint_ = c; }
  const Color& stateTint() const { return stateTint_; }
  // A toggle's mark fades out while it is off; 1 is fully shown.
  void setFadeAlpha(float a) { fadeAlpha_ = a; }
  float fadeAlpha() const { return fadeAlpha_; }

  virtual void Populate(const GraphicDrawContext& ctx, UiDrawList& out) = 0;

 private:
  Color stateTint_{1, 1, 1, 1};
  float fadeAlpha_ = 1;
};

// Quad helpers shared by the graphics.
Color MultiplyColor(const Color& a, const Color& b);
// Appends a quad unless it is empty or wholly clipped away.
void AppendQuad(UiDrawList& out, const Rect& rect, const Vector4& uv, const Color& color,
                const std::shared_ptr<const UiTexture>& texture, const Rect& clip);

}  // namespace bf
