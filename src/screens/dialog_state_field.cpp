// The driver's view of the dialogs: the texts of the one on screen, and waits for one to appear
// or to go away.
#include "app/driver/driver.h"
#include "app/driver/screen_hooks.h"
#include "screens/dialog.h"
#include "screens/message_dialog.h"

namespace {

bf::driver::Json VisibleDialog() {
  if (Dialog* d = Dialog::Instance.get(); d && d->IsShowing())
    return bf::driver::Json{{"title", d->title()}, {"message", d->message()}};
  if (MessageDialog* m = MessageDialog::Instance.get(); m && m->IsShowing())
    return bf::driver::Json{{"title", m->title()}, {"message", m->message()}};
  return bf::driver::Json();
}

// Given as the driver's dialog source rather than a state field of the same name, so the state
// reports it whichever file's registrations run first.
const bool kDialogSource = (bf::driver::SetDialogSource(VisibleDialog), true);
const bf::driver::ConditionRegistration kDialogShown("dialog", [](const std::string&) { return !VisibleDialog().is_null(); });
const bf::driver::ConditionRegistration kNoDialog("noDialog", [](const std::string&) { return VisibleDialog().is_null(); });

}  // namespace
