#include "screens/message_dialog.h"

#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "screens/sound_manager.h"

namespace {

MessageDialog* DialogOf(bf::GameObject& control) {
  if (MessageDialog* own = control.GetComponentInParent<MessageDialog>()) return own;
  return MessageDialog::Instance.get();
}

}  // namespace

void MessageDialog::Awake() { singleton::KeepFirst(Instance, *this); }

void MessageDialog::Start() { AddListenersToButtons(); }

void MessageDialog::ShowDialog(const std::string& title, const std::string& message, Callback okAction) {
  if (titleTmp) titleTmp->text = title;
  if (messageTmp) messageTmp->text = message;
  okCbk = std::move(okAction);
  if (dialogParent) dialogParent->SetActive(true);
}

// The notice clicks once, in Close; only the confirmation clicks before its callback as well.
void MessageDialog::OnOkPressed() {
  if (Callback run = okCbk) run();
  Close();
}

void MessageDialog::Close() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayUISound("Click");
  if (dialogParent) dialogParent->SetActive(false);
}

bool MessageDialog::IsShowing() const { return dialogParent && dialogParent->activeInHierarchy(); }
std::string MessageDialog::title() const { return titleTmp ? titleTmp->text : std::string(); }
std::string MessageDialog::message() const { return messageTmp ? messageTmp->text : std::string(); }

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
    if (MessageDialog* d = DialogOf(control)) d->OnOkPressed();
  });
}
