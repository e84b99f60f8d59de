/*
 * Passes the ad manager's verdict on to the caller, or answers false itself when there is no
 * manager.
 */
#include "screens/rewarded_ad.h"

#include "platform/core/object.h"
#include "screens/message_dialog.h"
#include "services/kiv_ad_manager.h"

void RequestRewardedAd(bf::Component* owner, std::function<void(bool rewarded)> onAnswer) {
  // A handle instead of the raw pointer lets the answer check, when it arrives, whether the owner
  // still exists.
  bf::Handle<bf::Component> alive(owner);
  auto answer = [alive, onAnswer = std::move(onAnswer)](bool rewarded) {
    if (alive && onAnswer) onAnswer(rewarded);
  };
  if (KivAdManager* ads = KivAdManager::Instance.get()) {
    ads->ShowRewardedAd(std::move(answer));
    return;
  }
  answer(false);
}

void ShowNoAdsMessage() {
  if (MessageDialog* notice = MessageDialog::Instance.get())
    notice->ShowDialog("No Ads", "Ads are not available at the moment.", nullptr);
}
