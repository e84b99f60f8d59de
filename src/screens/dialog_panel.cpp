/*
 * Shows and hides a panel and reads its texts back, with each handle optional: a missing label is
 * skipped or read as an empty string, and a panel without a root never counts as showing.
 */
#include "screens/dialog_panel.h"

#include "screens/sound_manager.h"

bool DialogPanel::IsShowing() const { return dialogParent && dialogParent->activeInHierarchy(); }
std::string DialogPanel::title() const { return titleTmp ? titleTmp->text : std::string(); }
std::string DialogPanel::message() const { return messageTmp ? messageTmp->text : std::string(); }

void DialogPanel::ShowPanel(const std::string& title, const std::string& message) {
  if (titleTmp) titleTmp->text = title;
  if (messageTmp) messageTmp->text = message;
  if (dialogParent) dialogParent->SetActive(true);
}

void DialogPanel::Close() {
  Click();
  if (dialogParent) dialogParent->SetActive(false);
}

void DialogPanel::Click() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayUISound("Click");
}
