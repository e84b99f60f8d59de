#pragma once
// What the ad network tells its listeners: the ad unit, details of the ad, errors and rewards.
#include <string>

#include "frame/events.h"

namespace sdk {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
inline constexpr int kAdFormatCount = 4;
// "banner", "interstitial", "rewarded", "appOpen": the names the ad settings use.
const char* AdFormatName(AdFormat format);

struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat format = AdFormat::Banner;
  std::string networkName = "house";
  double revenue = 0;  // what the impression paid, in dollars; 0 before it was shown
};

struct ErrorInfo {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string label = "reward";
  int amount = 1;
};

// Error codes, as an outside network would number them.
inline constexpr int kErrorNoFill = 204;
inline constexpr int kErrorNotReady = -24;
inline constexpr int kErrorDisplayFailed = -23;

using AdEvent = EventOf<std::string, AdInfo>;
using AdLoadFailedEvent = EventOf<std::string, ErrorInfo>;
using AdDisplayFailedEvent = EventOf<std::string, ErrorInfo, AdInfo>;
using AdRewardEvent = EventOf<std::string, Reward, AdInfo>;

struct BannerCallbacks {
  AdEvent OnAdLoadedEvent;
  AdLoadFailedEvent OnAdLoadFailedEvent;
  AdEvent OnAdClickedEvent;
  AdEvent OnAdRevenuePaidEvent;
  AdEvent OnAdExpandedEvent;
  AdEvent OnAdCollapsedEvent;
};

struct InterstitialCallbacks {
  AdEvent OnAdLoadedEvent;
  AdLoadFailedEvent OnAdLoadFailedEvent;
  AdEvent OnAdDisplayedEvent;
  AdEvent OnAdClickedEvent;
  AdEvent OnAdRevenuePaidEvent;
  AdEvent OnAdHiddenEvent;
  AdDisplayFailedEvent OnAdDisplayFailedEvent;
};

struct RewardedCallbacks {
  AdEvent OnAdLoadedEvent;
  AdLoadFailedEvent OnAdLoadFailedEvent;
  AdEvent OnAdDisplayedEvent;
  AdEvent OnAdClickedEvent;
  AdEvent OnAdRevenuePaidEvent;
  AdEvent OnAdHiddenEvent;
  AdDisplayFailedEvent OnAdDisplayFailedEvent;
  AdRewardEvent OnAdReceivedRewardEvent;
};

struct AppOpenCallbacks {
  AdEvent OnAdLoadedEvent;
  AdLoadFailedEvent OnAdLoadFailedEvent;
  AdEvent OnAdDisplayedEvent;
  AdEvent OnAdRevenuePaidEvent;
  AdEvent OnAdHiddenEvent;
  AdDisplayFailedEvent OnAdDisplayFailedEvent;
};

}  // namespace sdk
