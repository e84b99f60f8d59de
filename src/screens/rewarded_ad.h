#pragma once
// The one way a screen asks for a rewarded ad. The answer comes exactly once: true only when the
// player watched the ad to its reward. Without an ad service in the run the answer is false at
// once, so nothing is ever granted without an ad.
//
//   RequestRewardedAd(this, [this](bool rewarded) { AddCoinsResult(rewarded); });
#include <functional>

#include "platform/core/component.h"

// The answer is dropped when `owner` no longer exists by the time it comes (the player left the
// screen while the ad ran).
void RequestRewardedAd(bf::Component* owner, std::function<void(bool rewarded)> onAnswer);

// The notice every screen shows when a rewarded ad brought no reward.
void ShowNoAdsMessage();
