#pragma once
// What the battle screen asks of the dialogs, the ads and analytics. Each call does the quiet
// thing when the scene or the run lacks that service: no analytics event, a rewarded ad that
// answers false, a notice written to the debug log instead of a dialog.
#include <functional>
#include <string>

namespace battle_screen {

void ReportLevelStart(const std::string& levelText);
void ReportLevelComplete(const std::string& levelText);
void ReportLevelFail(const std::string& levelText);

// Answers `done` exactly once: true when the player watched the ad to the end.
void RequestRewardedAd(std::function<void(bool)> done);
void RequestInterstitial();

// A notice with one button.
void ShowNotice(const std::string& title, const std::string& message);
// A yes/no question; `yes` runs on yes, no does nothing.
void AskConfirmation(const std::string& title, const std::string& message, std::function<void()> yes);

// Shown when a rewarded ad pays nothing.
inline constexpr const char* kNoAdsTitle = "No Ads";
inline constexpr const char* kNoAdsMessage = "Ads are not available at the moment.";

}  // namespace battle_screen
