#pragma once
// What the battle screen asks of the dialogs, the ads and analytics. Each call does the quiet
// thing when the scene or the run lacks that service: no analytics event, a rewarded ad that
// answers false, a notice written to the debug log instead of a dialog.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace battle_screen {

void ReportLevelStart(const std::string& levelText);
void ReportLevelComplete(const std::string& levelText);
void ReportLevelFail(const std::string& levelText);

// Answers `done` at most once, and only while `owner` exists: true when the player watched the
// ad to the end.
void RequestRewardedAd(bf::Component* owner, std::function<void(bool)> done);
void RequestInterstitial();

// A notice with one button.
void ShowNotice(const std::string& title, const std::string& message);
// The notice for a rewarded ad that paid nothing.
void ShowNoAds();
// A yes/no question; `yes` runs on yes, no does nothing.
void AskConfirmation(const std::string& title, const std::string& message, std::function<void()> yes);

// Loads a scene behind the loading screen when the scene has one, else directly.
void LoadBehindLoadingScreen(const std::string& sceneName);

}  // namespace battle_screen
