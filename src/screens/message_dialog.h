#pragma once
// The notice panel of a screen: a title, a message and one OK button. The OK press runs the
// caller's callback while the panel is still up, then hides it.
//
//   if (MessageDialog::Instance)
//     MessageDialog::Instance->ShowDialog("No Ads", "Ads are not available at the moment.", nullptr);
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class MessageDialog : public bf::Component {
 public:
  using Callback = std::function<void()>;

  // Keep-first: the first message dialog of a scene answers every caller.
  static inline bf::Handle<MessageDialog> Instance;

  bf::Handle<bf::GameObject> dialogParent;
  bf::Handle<bf::Button> okButton;
  bf::Handle<bf::Text> titleTmp;
  bf::Handle<bf::Text> messageTmp;

  void Awake() override;
  void Start() override;

  // Replaces the texts and the callback (an empty one only closes), then shows the panel.
  void ShowDialog(const std::string& title, const std::string& message, Callback okAction);

  // What an OK press does: the callback, then Close (one click).
  void OnOkPressed();

  bool IsShowing() const;
  std::string title() const;
  std::string message() const;

 private:
  void Close();
  void AddListenersToButtons();

  Callback okCbk;
};
