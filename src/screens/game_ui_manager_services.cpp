#include "screens/game_ui_manager_services.h"

#include "platform/core/log.h"

#if __has_include("services/kiv_ad_manager.h")
#include "services/kiv_ad_manager.h"
#define BF_SCREEN_HAS_AD_MANAGER 1
#endif
#if __has_include("services/kiv_ga_manager.h")
#include "services/kiv_ga_manager.h"
#define BF_SCREEN_HAS_ANALYTICS 1
#endif
#if __has_include("screens/dialog.h")
#include "screens/dialog.h"
#define BF_SCREEN_HAS_DIALOG 1
#endif
#if __has_include("screens/message_dialog.h")
#include "screens/message_dialog.h"
#define BF_SCREEN_HAS_MESSAGE_DIALOG 1
#endif

namespace battle_screen {

void ReportLevelStart([[maybe_unused]] const std::string& levelText) {
#ifdef BF_SCREEN_HAS_ANALYTICS
  if (KivGAManager::Instance) KivGAManager::Instance->SendLevelStartEvent(levelText);
#endif
}

void ReportLevelComplete([[maybe_unused]] const std::string& levelText) {
#ifdef BF_SCREEN_HAS_ANALYTICS
  if (KivGAManager::Instance) KivGAManager::Instance->SendLevelCompleteEvent(levelText);
#endif
}

void ReportLevelFail([[maybe_unused]] const std::string& levelText) {
#ifdef BF_SCREEN_HAS_ANALYTICS
  if (KivGAManager::Instance) KivGAManager::Instance->SendLevelFailEvent(levelText);
#endif
}

void RequestRewardedAd(std::function<void(bool)> done) {
#ifdef BF_SCREEN_HAS_AD_MANAGER
  if (KivAdManager::Instance) {
    KivAdManager::Instance->ShowRewardedAd(std::move(done));
    return;
  }
  done(false);
#else
  done(false);
#endif
}

void RequestInterstitial() {
#ifdef BF_SCREEN_HAS_AD_MANAGER
  if (KivAdManager::Instance) KivAdManager::Instance->ShowInterstitialAd();
#endif
}

void ShowNotice(const std::string& title, const std::string& message) {
#ifdef BF_SCREEN_HAS_MESSAGE_DIALOG
  if (MessageDialog::Instance) {
    MessageDialog::Instance->ShowDialog(title, message, {});
    return;
  }
#endif
  bf::Debug::Log(title + ": " + message);
}

void AskConfirmation(const std::string& title, const std::string& message, std::function<void()> yes) {
#ifdef BF_SCREEN_HAS_DIALOG
  if (Dialog::Instance) {
    Dialog::Instance->ShowDialog(title, message, std::move(yes), {});
    return;
  }
#endif
  // Without a dialog there is nobody to answer: the question counts as declined.
  bf::Debug::Log(title + ": " + message + " (no dialog in this scene)");
  (void)yes;
}

}  // namespace battle_screen
