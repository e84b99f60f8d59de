/*
 * Takes an OK press either from the listener added at start or from the registered UI action, runs
 * the callback kept by the latest ShowDialog, then closes the panel.
 */
#include "screens/message_dialog.h"

#include "frame/singleton.h"
#include "platform/assets/registry.h"

namespace {

MessageDialog* MessageDialogOf(bf::GameObject& control) {
  // A control inside a dialog answers to that dialog; one outside falls back to the shared
  // instance, which may be null.
  if (MessageDialog* own = control.GetComponentInParent<MessageDialog>()) return own;
  return MessageDialog::Instance.get();
}

}  // namespace

void MessageDialog::Awake() { singleton::KeepFirst(Instance, *this); }

void MessageDialog::Start() { AddListenersToButtons(); }

void MessageDialog::ShowDialog(const std::string& title, const std::string& message, Callback okAction) {
  okCbk = std::move(okAction);
  ShowPanel(title, message);
}

// The notice clicks once, in Close; only the confirmation clicks before its callback as well.
void MessageDialog::OnOkPressed() {
  // Runs a separate Callback object, so a callback that calls ShowDialog can replace okCbk while
  // it is still executing.
  if (Callback run = okCbk) run();
  Close();
}

void MessageDialog::AddListenersToButtons() {
  if (okButton && !okButton->hasAction())
    okButton->onClick.AddListener(this, [this] { OnOkPressed(); }, "MessageDialog.Ok");
}

BF_COMPONENT(MessageDialog) {
  t.field("dialogParent", &MessageDialog::dialogParent)
      .field("okButton", &MessageDialog::okButton)
      .field("titleTmp", &MessageDialog::titleTmp)
      .field("messageTmp", &MessageDialog::messageTmp);
  bf::UiActions::Register("MessageDialog.Ok", [](bf::GameObject& control) {
    if (MessageDialog* d = MessageDialogOf(control)) d->OnOkPressed();
  });
}
