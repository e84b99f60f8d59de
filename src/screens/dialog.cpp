#include "screens/dialog.h"

#include "frame/singleton.h"
#include "platform/assets/registry.h"

namespace {

// A button a scene file binds to "Dialog.Yes" answers the dialog it belongs to.
Dialog* DialogOf(bf::GameObject& control) {
  if (Dialog* own = control.GetComponentInParent<Dialog>()) return own;
  return Dialog::Instance.get();
}

}  // namespace

void Dialog::Awake() { singleton::KeepFirst(Instance, *this); }

void Dialog::Start() { AddListenersToButtons(); }

void Dialog::ShowDialog(const std::string& title, const std::string& message, Callback yesAction,
                        Callback noAction) {
  yesCbk = std::move(yesAction);
  noCbk = std::move(noAction);
  ShowPanel(title, message);
}

void Dialog::OnYesPressed() {
  Click();
  // The callback may load a scene or show this dialog again; Close still runs after it, so the
  // panel ends hidden. A copy keeps the callback alive if it replaces itself.
  if (Callback run = yesCbk) run();
  Close();
}

void Dialog::OnNoPressed() {
  Click();
  if (Callback run = noCbk) run();
  Close();
}

// A button that the scene file already binds to the action runs it from there; adding a handler
// too would answer one press twice.
void Dialog::AddListenersToButtons() {
  if (yesButton && !yesButton->hasAction()) yesButton->onClick.AddListener(this, [this] { OnYesPressed(); }, "Dialog.Yes");
  if (noButton && !noButton->hasAction()) noButton->onClick.AddListener(this, [this] { OnNoPressed(); }, "Dialog.No");
}

BF_COMPONENT(Dialog) {
  t.field("dialogParent", &Dialog::dialogParent)
      .field("yesButton", &Dialog::yesButton)
      .field("noButton", &Dialog::noButton)
      .field("titleTmp", &Dialog::titleTmp)
      .field("messageTmp", &Dialog::messageTmp);
  bf::UiActions::Register("Dialog.Yes", [](bf::GameObject& control) {
    if (Dialog* d = DialogOf(control)) d->OnYesPressed();
  });
  bf::UiActions::Register("Dialog.No", [](bf::GameObject& control) {
    if (Dialog* d = DialogOf(control)) d->OnNoPressed();
  });
}
