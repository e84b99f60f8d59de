#pragma once
// The only component that talks to the ad network. Once the consent step is over it starts the
// network, creates the banner and keeps an interstitial, a rewarded and an app-open ad loaded
// (failed loads are retried with a growing delay), shows ads when a screen asks, offers an
// app-open ad when the player returns to the app after a cooldown, and reports every request,
// show and failure to analytics.
//
// ShowRewardedAd answers its callback exactly once: true when the reward was earned, false
// otherwise (no ad, display failure, closed early, ads off, or replaced by a later request).
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "services/sdk/ad_types.h"
#include "services/sdk/banner_position.h"

class KivAdManager : public bf::Component {
 public:
  using RewardReceiveCallback = std::function<void(bool)>;

  // Keep-first: a later copy lives on unregistered.
  static inline bf::Handle<KivAdManager> Instance;

  bool sdkLoaded = false;
  std::string bannerAdUnitId;
  sdk::BannerPosition bannerPosition = sdk::BannerPosition::TopLeft;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string appOpenAdUnitId;
  int interRetryAttempts = 0;
  int rewardedRetryAttempts = 0;
  bool enableAds = false;
  bool enableBannerAds = false;
  bool enableInterstitialAds = false;
  bool enableRewardedAds = false;
  bool enableAppOpenAds = false;
  RewardReceiveCallback OnRewarded;
  double lastAdTime = 0;  // wall clock, seconds since 1970
  bool IsBannerLoaded = false;

  // The local wall clock; a test may stand in a clock of its own.
  std::function<double()> wallClock;

  KivAdManager();
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void InitializeAdNetworks();
  void ShowRewardedAd(RewardReceiveCallback callback);
  void ShowInterstitialAd();
  bool CanShowRewardedAd() const;
  void ShowBannerAd();
  void ShowBannerAdWhenAvailable();
  void HideBannerAd();
  void LoadInterstitialAd();
  void LoadRewardedAd();
  void LoadAppOpenAd();
  void StartAppOpenAd();
  bf::Routine SetAppOpenAdVisible(float waitTime);
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);

  // The delay before a load retry after `counter` failures: 2^min(6, counter) seconds.
  static double RetryDelay(int counter);

 private:
  void LoadSettings();
  void InitializeAdSDK();
  bf::Routine LoadAdsWithDelay();
  bool AllowedToShowAd(bool ValueToCheck) const;
  bf::Routine WaitForBanner();
  bf::Routine CallAfter(float seconds, void (KivAdManager::*operation)());
  void SendRewardStatus(bool status);

  void OnSdkInitialized();
  void OnBannerAdLoadedEvent(const std::string&, const sdk::AdInfo&);
  void OnBannerAdLoadFailedEvent(const std::string&, const sdk::ErrorInfo&);
  void OnBannerAdClickedEvent(const std::string&, const sdk::AdInfo&) {}
  void OnBannerAdRevenuePaidEvent(const std::string&, const sdk::AdInfo&) {}
  void OnBannerAdExpandedEvent(const std::string&, const sdk::AdInfo&) {}
  void OnBannerAdCollapsedEvent(const std::string&, const sdk::AdInfo&) {}
  void OnInterstitialLoadedEvent(const std::string&, const sdk::AdInfo&);
  void OnInterstitialLoadFailedEvent(const std::string&, const sdk::ErrorInfo&);
  void OnInterstitialDisplayedEvent(const std::string&, const sdk::AdInfo&) {}
  void OnInterstitialClickedEvent(const std::string&, const sdk::AdInfo&) {}
  void OnInterstitialAdFailedToDisplayEvent(const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&);
  void OnInterstitialHiddenEvent(const std::string&, const sdk::AdInfo&);
  void OnRewardedAdLoadedEvent(const std::string&, const sdk::AdInfo&);
  void OnRewardedAdLoadFailedEvent(const std::string&, const sdk::ErrorInfo&);
  void OnRewardedAdDisplayedEvent(const std::string&, const sdk::AdInfo&) {}
  void OnRewardedAdClickedEvent(const std::string&, const sdk::AdInfo&) {}
  void OnRewardedAdRevenuePaidEvent(const std::string&, const sdk::AdInfo&) {}
  void OnRewardedAdFailedToDisplayEvent(const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&);
  void OnRewardedAdHiddenEvent(const std::string&, const sdk::AdInfo&);
  void OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::Reward&, const sdk::AdInfo&);

  bool initializeRequested_ = false;
};
