/*
 * Runs ads from the consent step to the reward. InitializeServices leads to the network's start,
 * and the network's own event then brings OnSdkInitialized, which creates the banner and, a second
 * later, has the other ad types subscribed and loading. From there network events drive the cycle:
 * a closed ad loads the next one, and a failed interstitial or rewarded load is retried after a
 * delay. One rewarded request at a time waits in OnRewarded until SendRewardStatus answers it.
 * Interstitial and rewarded shows stamp lastAdTime, which holds back app-open ads.
 */
#include "services/kiv_ad_manager.h"

#include <algorithm>
#include <cmath>

#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/store.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_ga_manager.h"
#include "services/kiv_sdk.h"
#include "services/sdk/ad_network.h"

using sdk::AnalyticsAdType;

namespace {

sdk::AdNetwork& Network() { return sdk::AdNetwork::Get(); }

KivGAManager* Analytics() { return KivGAManager::Instance.get(); }

// Sent when a show is requested, not when the player taps an ad: the show methods call it before
// they know whether an ad is ready. Each request is then followed by a show or a failure report.
// Without an analytics component the reports are dropped.
void ReportClick(AnalyticsAdType type) {
  if (auto* analytics = Analytics()) analytics->SendAdClickEvent(type);
}
void ReportShow(AnalyticsAdType type) {
  if (auto* analytics = Analytics()) analytics->SendShowAdEvent(type);
}
void ReportFailedShow(AnalyticsAdType type) {
  if (auto* analytics = Analytics()) analytics->SendAdFailedEvent(type);
}

}  // namespace

// Starting from the present makes the first app-open ad wait a full cooldown too; a start value of
// 0 would make the elapsed time count from 1970.
KivAdManager::KivAdManager() : wallClock(&bf::Time::wallClockSeconds) { lastAdTime = wallClock(); }

void KivAdManager::Awake() { singleton::KeepFirst(Instance, *this); }

void KivAdManager::Start() {
  if (Instance.get() != this) return;  // an unregistered copy would start the network twice
  if (KivEventManager* hub = KivEventManager::Instance.get())
    hub->InitializeServices.Subscribe(this, &KivAdManager::InitializeAdNetworks);
}

// The counter is held between 0 and 6, so 1 failure gives 2 s, 3 give 8 s, and 6 or more stay at
// 64 s.
double KivAdManager::RetryDelay(int counter) { return std::pow(2.0, std::min(6, std::max(0, counter))); }

// --- Start

void KivAdManager::InitializeAdNetworks() {
  if (!KivSDK::Settings()->enableAds) return;  // inert for the whole run
  InitializeAdSDK();
}

// The order matters: consent, settings and the listener are in place before InitializeSdk, so
// OnSdkInitialized finds the unit ids filled in and cannot miss the event.
void KivAdManager::InitializeAdSDK() {
  // A missing answer counts as no consent.
  Network().SetHasUserConsent(bf::PlayerPrefs::GetInt(SavedKeys::HAS_CONSENT, 0) == 1);
  LoadSettings();
  // A repeated call must not add a second listener, which would create the banner and start the
  // loads twice for one event.
  if (!initializeRequested_) {
    initializeRequested_ = true;
    Network().OnSdkInitializedEvent.Subscribe(this, &KivAdManager::OnSdkInitialized);
  }
  Network().SetSdkKey(KivSDK::Settings()->AccountKey);
  Network().InitializeSdk();
}

void KivAdManager::LoadSettings() {
  const auto settings = KivSDK::Settings();
  bannerAdUnitId = settings->BannerID;
  bannerPosition = settings->BannerPosition;
  interstitialAdUnitId = settings->InterstitialID;
  rewardedAdUnitId = settings->RewardedID;
  appOpenAdUnitId = settings->AppOpenID;
  // These seed the failure counters and do not limit the retries: with a seed of 2, the first
  // failure raises the count to 3 and waits 8 s. A successful load sets the count back to 0.
  interRetryAttempts = settings->InterstitialRetries;
  rewardedRetryAttempts = settings->RewardedRetries;
  enableAds = settings->enableAds;
  // An ad type without a unit id is off.
  enableBannerAds = settings->enableBannerAds && !bannerAdUnitId.empty();
  enableInterstitialAds = settings->enableInterstitialAds && !interstitialAdUnitId.empty();
  enableRewardedAds = settings->enableRewardedAds && !rewardedAdUnitId.empty();
  enableAppOpenAds = settings->enableAppOpenAds && !appOpenAdUnitId.empty();
}

void KivAdManager::OnSdkInitialized() {
  bf::Debug::Log("Ad SDK Loaded");
  sdkLoaded = true;
  if (enableBannerAds) {
    sdk::AdNetwork& network = Network();
    network.CreateBanner(bannerAdUnitId, bannerPosition);
    network.SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    network.SetBannerBackgroundColor(bannerAdUnitId, bf::Color{1, 1, 1, 0});
    network.Banner.OnAdLoadedEvent.Subscribe(this, &KivAdManager::OnBannerAdLoadedEvent);
    network.Banner.OnAdLoadFailedEvent.Subscribe(this, &KivAdManager::OnBannerAdLoadFailedEvent);
    network.Banner.OnAdClickedEvent.Subscribe(this, &KivAdManager::OnBannerAdClickedEvent);
    network.Banner.OnAdRevenuePaidEvent.Subscribe(this, &KivAdManager::OnBannerAdRevenuePaidEvent);
    network.Banner.OnAdExpandedEvent.Subscribe(this, &KivAdManager::OnBannerAdExpandedEvent);
    network.Banner.OnAdCollapsedEvent.Subscribe(this, &KivAdManager::OnBannerAdCollapsedEvent);
  }
  StartCoroutine(LoadAdsWithDelay());
  // Raised while the interstitial, rewarded and app-open loads are still a second away, so
  // listeners cannot count on one of those ads being ready.
  if (KivEventManager* hub = KivEventManager::Instance.get()) hub->AdSdkLoaded.Raise();
}

// Each type subscribes before its first load, so the result of that load is heard and the retry
// cycle can begin.
bf::Routine KivAdManager::LoadAdsWithDelay() {
  co_await bf::WaitForSeconds{1.0f};
  sdk::AdNetwork& network = Network();
  if (enableInterstitialAds) {
    auto& e = network.Interstitial;
    e.OnAdLoadedEvent.Subscribe(this, &KivAdManager::OnInterstitialLoadedEvent);
    e.OnAdLoadFailedEvent.Subscribe(this, &KivAdManager::OnInterstitialLoadFailedEvent);
    e.OnAdDisplayedEvent.Subscribe(this, &KivAdManager::OnInterstitialDisplayedEvent);
    e.OnAdClickedEvent.Subscribe(this, &KivAdManager::OnInterstitialClickedEvent);
    e.OnAdHiddenEvent.Subscribe(this, &KivAdManager::OnInterstitialHiddenEvent);
    e.OnAdDisplayFailedEvent.Subscribe(this, &KivAdManager::OnInterstitialAdFailedToDisplayEvent);
    LoadInterstitialAd();
  }
  if (enableRewardedAds) {
    auto& e = network.Rewarded;
    e.OnAdLoadedEvent.Subscribe(this, &KivAdManager::OnRewardedAdLoadedEvent);
    e.OnAdLoadFailedEvent.Subscribe(this, &KivAdManager::OnRewardedAdLoadFailedEvent);
    e.OnAdDisplayedEvent.Subscribe(this, &KivAdManager::OnRewardedAdDisplayedEvent);
    e.OnAdClickedEvent.Subscribe(this, &KivAdManager::OnRewardedAdClickedEvent);
    e.OnAdRevenuePaidEvent.Subscribe(this, &KivAdManager::OnRewardedAdRevenuePaidEvent);
    e.OnAdHiddenEvent.Subscribe(this, &KivAdManager::OnRewardedAdHiddenEvent);
    e.OnAdDisplayFailedEvent.Subscribe(this, &KivAdManager::OnRewardedAdFailedToDisplayEvent);
    e.OnAdReceivedRewardEvent.Subscribe(this, &KivAdManager::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
  }
  if (enableAppOpenAds) {
    // Only the dismissal is followed here; when an app-open ad is not ready, StartAppOpenAd
    // requests another instead of a timed retry.
    network.AppOpen.OnAdHiddenEvent.Subscribe(this, &KivAdManager::OnAppOpenDismissedEvent);
    LoadAppOpenAd();
  }
}

bool KivAdManager::AllowedToShowAd(bool ValueToCheck) const { return enableAds && ValueToCheck && sdkLoaded; }

// Taking the operation as a member pointer lets interstitial and rewarded retries share one delay
// routine.
bf::Routine KivAdManager::CallAfter(float seconds, void (KivAdManager::*operation)()) {
  co_await bf::WaitForSeconds{seconds};
  (this->*operation)();
}

// --- Loads

void KivAdManager::LoadInterstitialAd() {
  // Does nothing until the network is up; the first load comes from LoadAdsWithDelay.
  if (sdkLoaded) Network().LoadInterstitial(interstitialAdUnitId);
}

void KivAdManager::LoadRewardedAd() {
  if (sdkLoaded) Network().LoadRewardedAd(rewardedAdUnitId);
}

void KivAdManager::LoadAppOpenAd() {
  if (sdkLoaded) Network().LoadAppOpenAd(appOpenAdUnitId);
}

// --- Banner

void KivAdManager::ShowBannerAd() {
  if (!AllowedToShowAd(enableBannerAds)) return;
  ReportClick(AnalyticsAdType::Banner);
  if (!IsBannerLoaded) {
    ReportFailedShow(AnalyticsAdType::Banner);
    return;
  }
  Network().ShowBanner(bannerAdUnitId);
  ReportShow(AnalyticsAdType::Banner);
}

void KivAdManager::ShowBannerAdWhenAvailable() {
  if (!AllowedToShowAd(enableBannerAds)) return;
  if (IsBannerLoaded) ShowBannerAd();
  else StartCoroutine(WaitForBanner());
}

// Checks once a frame for the flag that OnBannerAdLoadedEvent sets, and goes on waiting while no
// banner loads. ShowBannerAd then tests the switches again.
bf::Routine KivAdManager::WaitForBanner() {
  while (!IsBannerLoaded) co_await bf::NextFrame{};
  ShowBannerAd();
}

void KivAdManager::HideBannerAd() {
  if (sdkLoaded) Network().HideBanner(bannerAdUnitId);
}

void KivAdManager::OnBannerAdLoadedEvent(const std::string&, const sdk::AdInfo&) {
  IsBannerLoaded = true;
  if (KivSDK::Settings()->showBannerAdAtStart) ShowBannerAd();
  bf::Debug::Log("Ad SDK Banner Loaded");
}

void KivAdManager::OnBannerAdLoadFailedEvent(const std::string&, const sdk::ErrorInfo&) {
  bf::Debug::Log("Ad SDK Banner Failed");
}

// --- Interstitial

void KivAdManager::ShowInterstitialAd() {
  if (!AllowedToShowAd(enableInterstitialAds)) return;
  ReportClick(AnalyticsAdType::Interstitial);
  // No load here: the retry cycle keeps one coming.
  if (!Network().IsInterstitialReady(interstitialAdUnitId)) {
    ReportFailedShow(AnalyticsAdType::Interstitial);
    return;
  }
  // Stamped before the show, so if closing the ad counts as a return to the app,
  // OnApplicationPause sees a recent ad and does not add an app-open ad on top.
  lastAdTime = wallClock();
  ReportShow(AnalyticsAdType::Interstitial);
  Network().ShowInterstitial(interstitialAdUnitId);
}

// Ends a run of failures, so the next failed load waits only 2 s again.
void KivAdManager::OnInterstitialLoadedEvent(const std::string&, const sdk::AdInfo&) { interRetryAttempts = 0; }

void KivAdManager::OnInterstitialLoadFailedEvent(const std::string&, const sdk::ErrorInfo&) {
  // Counted before the delay is worked out: failures in a row after a success wait 2, 4, 8 s and
  // so on, up to 64 s.
  ++interRetryAttempts;
  StartCoroutine(CallAfter(static_cast<float>(RetryDelay(interRetryAttempts)), &KivAdManager::LoadInterstitialAd));
}

void KivAdManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const sdk::ErrorInfo&,
                                                        const sdk::AdInfo&) {
  // The network did have an ad, so the next load starts at once, without the retry delay.
  LoadInterstitialAd();
}

void KivAdManager::OnInterstitialHiddenEvent(const std::string&, const sdk::AdInfo&) { LoadInterstitialAd(); }

// --- Rewarded

bool KivAdManager::CanShowRewardedAd() const {
  return enableAds && enableRewardedAds && Network().IsRewardedAdReady(rewardedAdUnitId);
}

void KivAdManager::ShowRewardedAd(RewardReceiveCallback callback) {
  // Refused before the slot is touched, so an earlier request still waiting keeps its callback.
  if (!(enableAds && enableRewardedAds && sdkLoaded)) {
    if (callback) callback(false);
    return;
  }
  ReportClick(AnalyticsAdType::RewardedVideo);
  // A request still waiting is answered false rather than dropped, so every caller hears back
  // exactly once. The new one takes the slot first, so the old one's answer cannot reach it.
  RewardReceiveCallback replaced = std::move(OnRewarded);
  OnRewarded = std::move(callback);
  if (replaced) replaced(false);
  if (Network().IsRewardedAdReady(rewardedAdUnitId)) {
    lastAdTime = wallClock();
    ReportShow(AnalyticsAdType::RewardedVideo);
    // The answer comes later, from whichever event arrives first: the reward gives true, hiding or
    // a failed display gives false.
    Network().ShowRewardedAd(rewardedAdUnitId);
    return;
  }
  ReportFailedShow(AnalyticsAdType::RewardedVideo);
  // Answers the callback stored just above at once. No load is started, since the retry cycle
  // already keeps one coming.
  SendRewardStatus(false);
}

void KivAdManager::SendRewardStatus(bool status) {
  // Emptied before the call, so a callback that asks for another ad starts a fresh request.
  RewardReceiveCallback pending = std::move(OnRewarded);
  // A moved-from std::function is left in an unspecified state, so the slot is cleared explicitly;
  // otherwise a later event might call the old callback again.
  OnRewarded = nullptr;
  if (pending) pending(status);
}

void KivAdManager::OnRewardedAdLoadedEvent(const std::string&, const sdk::AdInfo&) { rewardedRetryAttempts = 0; }

void KivAdManager::OnRewardedAdLoadFailedEvent(const std::string&, const sdk::ErrorInfo&) {
  ++rewardedRetryAttempts;
  StartCoroutine(CallAfter(static_cast<float>(RetryDelay(rewardedRetryAttempts)), &KivAdManager::LoadRewardedAd));
}

void KivAdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&) {
  LoadRewardedAd();
  SendRewardStatus(false);
}

void KivAdManager::OnRewardedAdHiddenEvent(const std::string&, const sdk::AdInfo&) {
  LoadRewardedAd();
  // Relies on the reward event coming first: the true answer has then emptied the slot, and this
  // false reaches nobody. An ad closed early leaves its callback in the slot, which hears false
  // here.
  SendRewardStatus(false);
}

void KivAdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::Reward&, const sdk::AdInfo&) {
  if (auto* analytics = Analytics()) analytics->SendAdRewardedGrantedEvent();
  SendRewardStatus(true);
}

// --- App-open

void KivAdManager::OnApplicationPause(bool paused) {
  // Only the return to the app matters, not the leaving.
  if (paused) return;
  const double since = wallClock() - lastAdTime;
  // The elapsed time must exceed the cooldown: with a cooldown of 30 and the last ad at 100, a
  // return at 130 shows nothing and one at 131 tries an ad.
  if (since > KivSDK::Settings()->appOpenCooldown) StartAppOpenAd();
}

void KivAdManager::StartAppOpenAd() {
  if (!AllowedToShowAd(enableAppOpenAds)) return;
  // App-open ads are filed under the offer-wall type.
  ReportClick(AnalyticsAdType::OfferWall);
  if (Network().IsAppOpenAdReady(appOpenAdUnitId)) {
    // The splash is requested first and the ad follows a second later, so the game is covered
    // before the ad opens.
    if (KivEventManager* hub = KivEventManager::Instance.get()) hub->ShowSplashScreenForInterval.Raise(5.0f);
    StartCoroutine(SetAppOpenAdVisible(1.0f));
    return;
  }
  ReportFailedShow(AnalyticsAdType::OfferWall);
  // Nothing is shown this time, but a later return may find this ad ready.
  LoadAppOpenAd();
}

bf::Routine KivAdManager::SetAppOpenAdVisible(float waitTime) {
  // Real seconds: the player may come back to a paused game, and the splash covers the app now.
  co_await bf::WaitForSecondsRealtime{waitTime};
  if (!sdkLoaded) co_return;
  ReportShow(AnalyticsAdType::OfferWall);
  Network().ShowAppOpenAd(appOpenAdUnitId);
}

void KivAdManager::OnAppOpenDismissedEvent(const std::string&, const sdk::AdInfo&) { LoadAppOpenAd(); }

// No scene fields: LoadSettings fills the ids and switches from the SDK settings at run time.
BF_COMPONENT(KivAdManager) {}
