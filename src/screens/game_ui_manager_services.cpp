/*
 * Passes the battle screen's requests on to dialogs, ads, analytics and the loading screen. The
 * rewarded ad is handed straight on; every other function looks its service up at the moment of
 * the call and chooses the fallback itself. Nothing is kept between calls, so they need no set-up
 * and no particular order.
 */
#include "screens/game_ui_manager_services.h"

#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "screens/dialog.h"
#include "screens/load_screen_manager.h"
#include "screens/message_dialog.h"
#include "screens/rewarded_ad.h"
#include "services/kiv_ad_manager.h"
#include "services/kiv_ga_manager.h"

namespace battle_screen {

void ReportLevelStart(const std::string& levelText) {
  if (KivGAManager::Instance) KivGAManager::Instance->SendLevelStartEvent(levelText);
}

void ReportLevelComplete(const std::string& levelText) {
  if (KivGAManager::Instance) KivGAManager::Instance->SendLevelCompleteEvent(levelText);
}

void ReportLevelFail(const std::string& levelText) {
  if (KivGAManager::Instance) KivGAManager::Instance->SendLevelFailEvent(levelText);
}

// The leading :: in the body reaches the global function of the same name. Without it the call
// would find this very function and recurse without end.
void RequestRewardedAd(bf::Component* owner, std::function<void(bool)> done) {
  ::RequestRewardedAd(owner, std::move(done));
}

void RequestInterstitial() {
  if (KivAdManager::Instance) KivAdManager::Instance->ShowInterstitialAd();
}

void ShowNotice(const std::string& title, const std::string& message) {
  if (MessageDialog::Instance) {
    MessageDialog::Instance->ShowDialog(title, message, nullptr);
    return;
  }
  bf::Debug::Log(title + ": " + message);
}

void ShowNoAds() {
  if (MessageDialog::Instance) {
    ShowNoAdsMessage();
    return;
  }
  bf::Debug::Log("No Ads: Ads are not available at the moment.");
}

void AskConfirmation(const std::string& title, const std::string& message, std::function<void()> yes) {
  if (Dialog::Instance) {
    Dialog::Instance->ShowDialog(title, message, std::move(yes), nullptr);
    return;
  }
  // Without a dialog nobody can answer: the question counts as declined.
  bf::Debug::Log(title + ": " + message + " (no dialog in this scene)");
}

void LoadBehindLoadingScreen(const std::string& sceneName) {
  // With a loading screen the scene changes only once its bar has reached its mark, so the caller
  // may go on running for some frames after this returns.
  if (LoadScreenManager* loading = LoadScreenManager::instance.get()) {
    loading->LoadScene(sceneName);
    return;
  }
  bf::SceneManager::LoadScene(sceneName);
}

}  // namespace battle_screen
