#pragma once
// The confirmation panel of a screen: a title, a message, a yes and a no button. A caller passes
// the texts and what each button does; the dialog shows, waits for one press, runs the chosen
// callback while the panel is still up, then hides.
//
//   if (Dialog::Instance)
//     Dialog::Instance->ShowDialog("RESTART", "Are you sure you want to restart the game?",
//                                  [] { ...restart... }, nullptr);
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class Dialog : public bf::Component {
 public:
  using Callback = std::function<void()>;

  // Keep-first: the first dialog of a scene answers every caller.
  static inline bf::Handle<Dialog> Instance;

  bf::Handle<bf::GameObject> dialogParent;
  bf::Handle<bf::Button> yesButton;
  bf::Handle<bf::Button> noButton;
  bf::Handle<bf::Text> titleTmp;
  bf::Handle<bf::Text> messageTmp;

  void Awake() override;
  void Start() override;

  // Replaces the texts and both callbacks (an empty one only closes), then shows the panel. The
  // callbacks of an earlier showing that was not answered are dropped.
  void ShowDialog(const std::string& title, const std::string& message, Callback yesAction, Callback noAction);

  // What a press of each button does: a click, the callback, then Close (a second click).
  void OnYesPressed();
  void OnNoPressed();

  bool IsShowing() const;
  std::string title() const;
  std::string message() const;

 private:
  void Close();
  void AddListenersToButtons();

  Callback yesCbk;
  Callback noCbk;
};
