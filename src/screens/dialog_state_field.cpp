// The driver's view of the dialogs: the texts of the one on screen, and waits for one to appear
// or to go away.
#include "app/driver/driver.h"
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

const bf::driver::StateFieldRegistration kDialog("dialog", VisibleDialog);
const bf::driver::ConditionRegistration kDialogShown("dialog", [](const std::string&) { return !VisibleDialog().is_null(); });
const bf::driver::ConditionRegistration kNoDialog("noDialog", [](const std::string&) { return VisibleDialog().is_null(); });

}  // namespace
