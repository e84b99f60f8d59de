/*
 * Holds what the graphics share: the colour they are drawn with and the step that adds a quad to
 * the draw list. The tint and fade are applied on the fly in drawColor, so the stored colour stays
 * as it was set.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace bf {

void UiBehaviour::Awake() { RectTransform::Of(gameObject()); }

Color MultiplyColor(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Graphic::drawColor() const {
  // An alpha of 0.8 with a tint alpha of 0.5 and a fade of 0.5 is drawn at 0.2.
  Color c = MultiplyColor(color, stateTint_);
  c.a *= fadeAlpha_;
  return c;
}

void AppendQuad(UiDrawList& out, const Rect& rect, const Vector4& uv, const Color& color,
                const std::shared_ptr<const UiTexture>& texture, const Rect& clip) {
  if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
  if (clip.width > 0 || clip.height > 0) {
    // Merely touching the clip's edge counts as outside. A partly covered quad is kept whole and
    // carries the clip with it.
    const bool outside = rect.x >= clip.x + clip.width || rect.x + rect.width <= clip.x ||
                         rect.y >= clip.y + clip.height || rect.y + rect.height <= clip.y;
    if (outside) return;
  }
  UiQuad q;
  q.rect = rect;
  q.uv = uv;
  q.color = color;
  q.texture = texture;
  q.clip = clip;
  out.quads.push_back(std::move(q));
}

}  // namespace bf

BF_RECORD_NAMED(bf::Graphic, Graphic, "Graphic") {
  // The tint and fade are not registered, as they are run-time state set through their setters.
  t.field("color", &bf::Graphic::color).field("raycastTarget", &bf::Graphic::raycastTarget);
}
