/*
 * Tracks pressed and hovered flags from pointer events, derives one state from them and the
 * interactable switches, and passes that state's colour to the target graphic. Each event applies
 * the tint at once; PrepareLayout applies it again to pick up changes that arrive without an
 * event, such as a canvas group being switched off.
 */
#include "platform/ui/selectable.h"

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace bf {

void Selectable::Awake() {
  UiBehaviour::Awake();
  if (!targetGraphic) targetGraphic.reset(GetComponent<Graphic>());
  applyTint();
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // Starts at the control's own object and goes up to the root. One enabled group with interaction
  // off is enough to block; a disabled group has no say.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

// The order is the priority: disabled hides pressed, and pressed hides highlighted. The flags are
// kept while disabled, so the control returns to the right state once interactable again.
SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::applyTint() {
  // A graphic added after the control still gets tinted.
  if (!targetGraphic) targetGraphic.reset(GetComponent<Graphic>());
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (currentState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  // The multiplier scales alpha too: 0.5 on an opaque colour also makes the graphic half
  // transparent.
  const float m = colors.colorMultiplier;
  g->setStateTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnDisable() {
  // A disabled control may miss its release or exit event, so both flags are cleared here;
  // otherwise it could come back looking pressed.
  pressed_ = hovered_ = false;
  applyTint();
}

void Selectable::PrepareLayout() { applyTint(); }

void Selectable::OnPointerPress(PointerEventData&) {
  pressed_ = true;
  applyTint();
}
void Selectable::OnPointerRelease(PointerEventData&) {
  pressed_ = false;
  applyTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  applyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  applyTint();
}

}  // namespace bf

BF_RECORD_CODEC(bf::ColorBlock);
BF_RECORD_NAMED(bf::ColorBlock, ColorBlock, "ColorBlock") {
  t.field("normalColor", &bf::ColorBlock::normalColor)
      .field("highlightedColor", &bf::ColorBlock::highlightedColor)
      .field("pressedColor", &bf::ColorBlock::pressedColor)
      .field("disabledColor", &bf::ColorBlock::disabledColor)
      .field("colorMultiplier", &bf::ColorBlock::colorMultiplier);
}

// Derived controls take these fields over through inherits, as Slider does.
BF_RECORD_NAMED(bf::Selectable, Selectable, "Selectable") {
  t.field("interactable", &bf::Selectable::interactable)
      .field("colors", &bf::Selectable::colors)
      .field("targetGraphic", &bf::Selectable::targetGraphic);
}
