#pragma once
// An on/off switch: a click flips isOn, shows or hides its mark (graphic), then runs the file's
// action (given the new state unless the file fixes an "arg") and the onValueChanged handlers.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"
#include "platform/ui/ui_event.h"

namespace bf {

class Toggle : public Selectable, public IPointerClickHandler, public UiActionBinding {
 public:
  bool isOn = true;
  Handle<GameObject> graphic;  // the mark, active exactly while on
  UiEvent<bool> onValueChanged;

  // Sets the state; a change runs the action and the handlers.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Start() override;
  void PrepareLayout() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void showMark();
};

}  // namespace bf
