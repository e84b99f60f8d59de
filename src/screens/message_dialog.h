#pragma once
// The notice panel of a screen: a title, a message and one OK button. The OK press runs the
// caller's callback while the panel is still up, then hides it.
//
//   if (MessageDialog::Instance)
//     MessageDialog::Instance->ShowDialog("No Ads", "Ads are not available at the moment.", nullptr);
#include <string>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "screens/dialog_panel.h"

class MessageDialog : public DialogPanel {
 public:
  // Keep-first: the first message dialog of a scene answers every caller.
  static inline bf::Handle<MessageDialog> Instance;

  // dialogParent, titleTmp and messageTmp come with the panel.
  bf::Handle<bf::Button> okButton;

  void Awake() override;
  void Start() override;

  // Replaces the texts and the callback (an empty one only closes), then shows the panel.
  void ShowDialog(const std::string& title, const std::string& message, Callback okAction);

  // What an OK press does: the callback, then Close (one click).
  void OnOkPressed();

 private:
  void AddListenersToButtons();

  Callback okCbk;
};
