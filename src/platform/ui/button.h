#pragma once
// A button: a release over the button that was pressed runs, in order, the action the scene file
// binds ("action": "GameUIManager.StartBattle", optional "arg") and the handlers that code added
// to onClick. Nothing runs while it is not interactable.
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"
#include "platform/ui/ui_event.h"

namespace bf {

class Button : public Selectable, public IPointerClickHandler, public UiActionBinding {
 public:
  UiEvent<> onClick;
  // A press while the button is shown but not interactable (a locked unit): nothing runs, but
  // the screen can show the finger it was heard.
  UiEvent<> onRefused;

  // The action name the automation driver knows this button by: the file's binding, else the
  // first labelled onClick handler; empty when it has neither.
  std::string actionName() const;
  // Does what a click does (when interactable); used by the pointer path.
  void Press();

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace bf
