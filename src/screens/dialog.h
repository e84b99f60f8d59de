#pragma once
// The confirmation panel of a screen: a title, a message, a yes and a no button. A caller passes
// the texts and what each button does; the dialog shows, waits for one press, runs the chosen
// callback while the panel is still up, then hides.
//
//   if (Dialog::Instance)
//     Dialog::Instance->ShowDialog("RESTART", "Are you sure you want to restart the game?",
//                                  [] { ...restart... }, nullptr);
#include <string>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "screens/dialog_panel.h"

class Dialog : public DialogPanel {
 public:
  // Keep-first: the first dialog of a scene answers every caller.
  static inline bf::Handle<Dialog> Instance;

  // dialogParent, titleTmp and messageTmp come with the panel.
  bf::Handle<bf::Button> yesButton;
  bf::Handle<bf::Button> noButton;

  void Awake() override;
  void Start() override;

  // Replaces the texts and both callbacks (an empty one only closes), then shows the panel. The
  // callbacks of an earlier showing that was not answered are dropped.
  void ShowDialog(const std::string& title, const std::string& message, Callback yesAction, Callback noAction);

  // What a press of each button does: a click, the callback, then Close (a second click).
  void OnYesPressed();
  void OnNoPressed();

 private:
  void AddListenersToButtons();

  Callback yesCbk;
  Callback noCbk;
};
