// The driver's view of the dialogs: the texts of the one on screen, and waits for one to appear
// or to go away; and the menu's coin label among the screen's labels.
#include "app/driver/dialog_state_field.h"

#include "app/driver/driver.h"
#include "app/driver/screen_hooks.h"
#include "platform/core/engine.h"
#include "screens/dialog.h"
#include "screens/menu.h"
#include "screens/message_dialog.h"
#include "services/kiv_privacy_dialog_data.h"

namespace {

bf::driver::Json VisibleDialog() {
  // The confirmation first, should both be up.
  for (const DialogPanel* panel : {static_cast<const DialogPanel*>(Dialog::Instance.get()),
                                   static_cast<const DialogPanel*>(MessageDialog::Instance.get())})
    if (panel && panel->IsShowing())
      return bf::driver::Json{{"title", panel->title()}, {"message", panel->message()}};
  // The privacy question, whose dialog is a template of the services rather than a screen's.
  if (bf::Engine::exists())
    for (KivPrivacyDialogData* privacy : bf::Engine::current().FindObjectsOfType<KivPrivacyDialogData>())
      if (privacy->TitleText && privacy->TitleText->gameObject().activeInHierarchy())
        return bf::driver::Json{{"title", privacy->TitleText->text},
                                {"message", privacy->BodyText ? privacy->BodyText->text : std::string()}};
  return bf::driver::Json();
}

const bool kPublished = (PublishDialogsToDriver(), true);
const bf::driver::ConditionRegistration kDialogShown("dialog", [](const std::string&) { return !VisibleDialog().is_null(); });
const bf::driver::ConditionRegistration kNoDialog("noDialog", [](const std::string&) { return VisibleDialog().is_null(); });
const bf::driver::LabelRegistration kCoins("coinsText", []() -> bf::Text* {
  return Menu::Instance ? Menu::Instance->coinsText.get() : nullptr;
});

}  // namespace

void PublishDialogsToDriver() { bf::driver::SetDialogSource(VisibleDialog); }
