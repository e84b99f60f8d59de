#pragma once
// The in-process ad network: the ad-mediation SDK the game talks to. It serves house ads (a unit
// of the game, a countdown, a close button) instead of a vendor's, with the operations and
// notifications of a mediation SDK: consent, key, initialise, banners, and load / ready / show
// for interstitial, rewarded and app-open ads, with impression revenue.
//
// Every notification is delivered on the main thread in a later frame than the call that caused
// it, from the network's per-frame hook. Latencies count unscaled time, so an ad plays on while
// the game is paused. Fill and display failures are drawn from the game's seeded random source,
// so a run is repeatable under the same seed. Behaviour comes from AdNetworkConfig (ads.json in
// the user-data folder, or the driver).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/events.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "services/sdk/ad_network_config.h"
#include "services/sdk/ad_types.h"
#include "services/sdk/banner_position.h"
#include "services/sdk/house_ad_view.h"

namespace sdk {

class AdNetwork : public bf::EngineSystem {
 public:
  int order() const override { return bf::SystemOrder::Services; }
  static constexpr const char* kConfigFileName = "ads.json";

  // The network of the current engine, installed on first use; it reads ads.json from the
  // user-data folder then.
  static AdNetwork& Get();
  static AdNetwork* Find();

  AdNetworkConfig config;
  // Reads a settings file over the current configuration. Returns "" or one line naming the file
  // and what is wrong (the configuration is then unchanged). A missing file is no error.
  std::string LoadConfigFile(const std::string& path);

  // --- The SDK's operations.
  void SetHasUserConsent(bool consent) { consent_ = consent; }
  bool HasUserConsent() const { return consent_; }
  // The key is kept for the session and never logged or shown.
  void SetSdkKey(const std::string& key) { sdkKey_ = key; }
  bool HasSdkKey() const { return !sdkKey_.empty(); }
  // Reports OnSdkInitializedEvent once, initSeconds later. Later calls do nothing.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  Event OnSdkInitializedEvent;

  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
  void SetBannerBackgroundColor(const std::string& adUnitId, const bf::Color& color);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);

  void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
  void LoadAppOpenAd(const std::string& adUnitId) { Load(AdFormat::AppOpen, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdFormat::Interstitial, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::Rewarded, adUnitId); }
  bool IsAppOpenAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::AppOpen, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }
  void ShowAppOpenAd(const std::string& adUnitId) { Show(AdFormat::AppOpen, adUnitId); }

  BannerCallbacks Banner;
  InterstitialCallbacks Interstitial;
  RewardedCallbacks Rewarded;
  AppOpenCallbacks AppOpen;
  // Every impression's revenue, whatever the ad type (what analytics subscribes to).
  EventOf<AdInfo> OnAnyAdRevenuePaidEvent;

  // --- What the screen shows (drawing, the driver, tests).
  struct BannerState {
    BannerPosition position = BannerPosition::TopLeft;
    bool loaded = false;
    bool visible = false;
    bf::Color background{0, 0, 0, 1};
    std::map<std::string, std::string> extraParameters;
  };
  const BannerState* FindBanner(const std::string& adUnitId) const;
  const std::map<std::string, BannerState>& banners() const { return banners_; }

  struct ShownAd {
    uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    bool displayed = false;
    double displayedAt = 0;  // unscaled seconds
    double length = 0;
  };
  // The full-screen ad on screen, if any.
  const std::optional<ShownAd>& CurrentAd() const { return current_; }
  // Seconds left on the countdown of the ad on screen (0 when none or when it has run out).
  double SecondsLeft() const;
  // The close button: closes the ad on screen in a later frame. Before the countdown has run out
  // a rewarded ad closes without its reward.
  void CloseCurrentAd();

  // How many loads of each type were asked for, and when the last one was (unscaled seconds).
  int LoadRequests(AdFormat format) const { return loadRequests_[static_cast<int>(format)]; }
  double LastLoadRequestTime(AdFormat format) const { return lastLoadRequest_[static_cast<int>(format)]; }

  void Update(float dt) override;

 private:
  // Puts the house ad and the banner strip on the screen, or takes them off, to match.
  void SyncViews();
  enum class SlotState { Empty, Loading, Ready };
  struct Slot {
    SlotState state = SlotState::Empty;
    uint64_t loadId = 0;
  };

  void Load(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId);
  void LoadBanner(const std::string& adUnitId, double delay);
  void FinishShownAd(uint64_t id, bool watchedToEnd);
  void ReportLoaded(AdFormat format, const std::string& adUnitId);
  void ReportLoadFailed(AdFormat format, const std::string& adUnitId);
  void ReportDisplayed(AdFormat format, const std::string& adUnitId, const AdInfo& info);
  void ReportDisplayFailed(AdFormat format, const std::string& adUnitId, const ErrorInfo& error);
  void ReportHidden(AdFormat format, const std::string& adUnitId);
  bool Roll(double chance);
  AdInfo Info(AdFormat format, const std::string& adUnitId, double revenue = 0) const;
  // Delivers fn at least `delay` unscaled seconds from now and never in the current frame.
  void Later(double delay, std::function<void()> fn);
  double Now() const;

  bool consent_ = false;
  std::string sdkKey_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::map<std::string, BannerState> banners_;
  std::map<std::string, Slot> slots_[kAdFormatCount];
  std::optional<ShownAd> current_;
  bool closing_ = false;
  uint64_t nextId_ = 0;
  int loadRequests_[kAdFormatCount] = {};
  double lastLoadRequest_[kAdFormatCount] = {};

  struct Pending {
    double due;
    long frame;
    uint64_t order;
    std::function<void()> deliver;
  };
  std::vector<Pending> pending_;
  bf::Handle<HouseAdView> adView_;
  bf::Handle<BannerView> bannerView_;
  BannerPosition bannerViewPosition_ = BannerPosition::TopLeft;
};

}  // namespace sdk
