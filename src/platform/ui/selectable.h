#pragma once
// Base of the controls (button, toggle, slider): the interactable switch and the colour tint of
// the target graphic by state — normal, highlighted (a mouse over it), pressed, disabled. The
// tint multiplies the graphic's own colour, so code that recolours the graphic keeps working.
#include "platform/core/math.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace bf {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public UiBehaviour,
                   public IPointerPressHandler,
                   public IPointerReleaseHandler,
                   public IPointerHoverHandler {
 public:
  bool interactable = true;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;  // the graphic on the same object when not set

  // Interactable itself and not inside a canvas group that switched interaction off.
  bool IsInteractable() const;
  SelectionState currentState() const;

  void Awake() override;
  void OnDisable() override;
  void PrepareLayout() override;
  void OnPointerPress(PointerEventData& e) override;
  void OnPointerRelease(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void applyTint();
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace bf
