/*
 * Simulates an ad network by queueing timed callbacks and delivering them from Update, which then
 * matches the on-screen views to the banner and full-screen state. Later is the one way into the
 * queue, so loads, displays and closings all pass through it. Full-screen units move from empty
 * through loading to ready, and showing one takes it out of its slot into current_, which holds
 * one ad at a time. Banners instead reload themselves for as long as their entry exists. Nothing
 * loads before InitializeSdk has completed, and callbacks carry ids so that outdated ones drop
 * out.
 */
#include "services/sdk/ad_network.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/json_text.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "services/sdk/user_data_folder.h"

namespace sdk {
namespace {

// A banner keeps its creative fresh on its own, and tries again on its own after a failed load.
constexpr double kBannerRefreshSeconds = 30;
constexpr double kBannerRetrySeconds = 10;

// What one impression pays, by AdFormat.
constexpr double kRevenue[kAdFormatCount] = {0.0005, 0.01, 0.02, 0.008};

}  // namespace

AdNetwork* AdNetwork::Find() { return bf::Engine::current().GetSystem<AdNetwork>(); }

AdNetwork& AdNetwork::Get() {
  bool installed = false;
  // The flag is true only for the call that adds the system, so the settings file is read once per
  // network and later changes to config are not overwritten.
  AdNetwork& network = bf::Engine::current().GetOrAddSystem<AdNetwork>(&installed);
  // A new network takes its behaviour from the user-data folder's settings file, if there is one.
  if (installed)
    if (const auto folder = UserDataFolder(); !folder.empty()) {
      const std::string error = network.LoadConfigFile((folder / kConfigFileName).string());
      if (!error.empty()) bf::Debug::Log(error + "; the ad network keeps its defaults");
    }
  return network;
}

std::string AdNetwork::LoadConfigFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined is treated like a
  // missing file.
  if (!std::filesystem::exists(path, ec)) return "";
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read";
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  nlohmann::json parsed;
  try {
    parsed = bf::ParseJsonText(content, bf::json_limits::kSettingsFileDepth);
  } catch (const bf::JsonTextError& e) {
    return path + ":" + bf::LineColumn(content, e.byte) + ": malformed JSON: " + e.what();
  }
  // Apply changes either everything or nothing, so an error here leaves config as it was.
  if (std::string error = config.Apply(parsed); !error.empty()) return path + ": " + error;
  return "";
}

double AdNetwork::Now() const { return bf::Engine::current().unscaledTime(); }

void AdNetwork::Later(double delay, std::function<void()> fn) {
  // The frame count only moves on at the end of a frame: a call between frames belongs to the
  // frame that has just ended, so the next frame may deliver it.
  const bf::Engine& engine = bf::Engine::current();
  // A call during frame 10 is stamped 10 and waits for frame 11. A call after that frame has ended
  // sees the count at 11, is stamped 10, and can still go out in frame 11.
  const long frame = engine.inFrame() ? engine.frameCount() : engine.frameCount() - 1;
  pending_.push_back({Now() + std::max(0.0, delay), frame, nextId_++, std::move(fn)});
}

void AdNetwork::Update(float) {
  const double now = Now();
  const long frame = bf::Engine::current().frameCount();
  // Notifications queued while these are delivered wait for a later frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Both tests are needed: with a delay of 0 the time has already come, and only the strict
    // frame comparison holds the callback back.
    if (it->due <= now && it->frame < frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Delivery follows due time, not queueing order; equal times fall back to the rising id, so
  // simultaneous notifications keep the order in which they were queued.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // Callbacks run from the separate list because they may call Later, which can reallocate
  // pending_.
  for (auto& p : due) p.deliver();
  SyncViews();
}

void AdNetwork::SyncViews() {
  static const char* const kUnits[] = {"Knight", "Archer", "Wizard", "Hero"};
  // The ad's id picks the unit, so one ad keeps its picture: id 6 gives 6 % 4 = 2, the Wizard. Ids
  // are shared with loads and queued callbacks, so successive ads do not simply step through the
  // list.
  if (current_ && !adView_) adView_.reset(HouseAdView::Create(kUnits[current_->id % 4]));
  if (!current_ && adView_) bf::Destroy(&adView_->gameObject());

  // There is one strip for all banners. When several are loaded and visible, the last in ad unit
  // id order wins, since the map is sorted by key.
  const BannerState* shown = nullptr;
  for (const auto& [unit, banner] : banners_)
    if (banner.loaded && banner.visible) shown = &banner;
  // A view is created for a fixed position, so a different position means removing it here and
  // building a new one below.
  if (bannerView_ && (!shown || shown->position != bannerViewPosition_)) {
    bf::Destroy(&bannerView_->gameObject());
    bannerView_.reset();
  }
  if (shown && !bannerView_) {
    bannerViewPosition_ = shown->position;
    bannerView_.reset(BannerView::Create(shown->position));
  }
}

// Certain outcomes return without drawing a number, so settings of 0 or 1 do not advance the
// shared random sequence. Between them, a chance of 0.25 succeeds for draws below 0.25.
bool AdNetwork::Roll(double chance) {
  if (chance >= 1) return true;
  if (chance <= 0) return false;
  return bf::Random::value() < chance;
}

AdInfo AdNetwork::Info(AdFormat format, const std::string& adUnitId, double revenue) const {
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.format = format;
  info.revenue = revenue;
  return info;
}

void AdNetwork::InitializeSdk() {
  if (initializing_ || initialized_) return;
  initializing_ = true;
  Later(config.initSeconds, [this] {
    // The flags change before the event is raised, so a listener can create banners and start
    // loads from inside it.
    initializing_ = false;
    initialized_ = true;
    OnSdkInitializedEvent.Raise();
  });
}

// --- Banners

void AdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  // A second call for the same unit is ignored, even with another position; otherwise it would
  // start a second reload chain for that unit.
  if (!initialized_ || adUnitId.empty() || banners_.count(adUnitId)) return;
  banners_[adUnitId].position = position;
  LoadBanner(adUnitId, config.loadSeconds);
}

// Keeps a banner alive by queueing its own successor after each result: 30 seconds after a fill,
// 10 after a failure. The request is counted when it is queued, before the delay has passed.
void AdNetwork::LoadBanner(const std::string& adUnitId, double delay) {
  loadRequests_[0]++;
  lastLoadRequest_[0] = Now();
  Later(delay, [this, adUnitId] {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    // A failed refresh does not clear the loaded flag, so a banner that filled earlier stays on
    // screen while the retry waits.
    if (Roll(config.Fill(AdFormat::Banner))) {
      it->second.loaded = true;
      Banner.OnAdLoadedEvent.Raise(adUnitId, Info(AdFormat::Banner, adUnitId));
      // Visibility is read after the loaded event, so a listener that shows the banner there earns
      // this impression. A banner shown between loads pays nothing until its next successful load.
      if (it->second.visible) {
        const AdInfo paid = Info(AdFormat::Banner, adUnitId, kRevenue[0]);
        Banner.OnAdRevenuePaidEvent.Raise(adUnitId, paid);
        OnAnyAdRevenuePaidEvent.Raise(paid);
      }
      LoadBanner(adUnitId, kBannerRefreshSeconds);
    } else {
      Banner.OnAdLoadFailedEvent.Raise(adUnitId, {kErrorNoFill, "No fill"});
      LoadBanner(adUnitId, kBannerRetrySeconds);
    }
  });
}

void AdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.extraParameters[key] = value;
}

void AdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, const bf::Color& color) {
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.background = color;
}

void AdNetwork::ShowBanner(const std::string& adUnitId) {
  // Only sets the flag; the strip appears in SyncViews once the banner has also loaded. Unknown
  // units are ignored, so CreateBanner has to come first.
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = true;
}

void AdNetwork::HideBanner(const std::string& adUnitId) {
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = false;
}

const AdNetwork::BannerState* AdNetwork::FindBanner(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it == banners_.end() ? nullptr : &it->second;
}

// --- Full-screen ads

void AdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  const int f = static_cast<int>(format);
  if (!initialized_ || adUnitId.empty()) return;
  // Indexing creates an empty slot the first time a unit is requested.
  Slot& slot = slots_[f][adUnitId];
  if (slot.state == SlotState::Loading) return;  // one load at a time per unit
  loadRequests_[f]++;
  lastLoadRequest_[f] = Now();
  // Remembered because the state is about to become Loading, during which the unit does not count
  // as ready even if it already held an ad.
  const bool wasReady = slot.state == SlotState::Ready;
  slot.state = SlotState::Loading;
  const uint64_t loadId = slot.loadId = nextId_++;
  Later(config.loadSeconds, [this, format, f, adUnitId, loadId, wasReady] {
    Slot& s = slots_[f][adUnitId];
    // The result counts only for the load that queued it, and only while the slot is still
    // loading.
    if (s.loadId != loadId || s.state != SlotState::Loading) return;
    // Decided when the load ends, so a change of the fill applies to loads under way.
    const bool filled = Roll(config.Fill(format));
    // A failed reload keeps the ad already loaded.
    s.state = (filled || wasReady) ? SlotState::Ready : SlotState::Empty;
    // The report follows this load's own result: a failed reload of a ready unit raises the
    // failure event although the unit is ready again.
    if (filled) ReportLoaded(format, adUnitId);
    else ReportLoadFailed(format, adUnitId);
  });
}

bool AdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
  const auto& slots = slots_[static_cast<int>(format)];
  auto it = slots.find(adUnitId);
  return initialized_ && it != slots.end() && it->second.state == SlotState::Ready;
}

// Refusals are reported through the queue like successes, so callers get their answer from an
// event in either case.
void AdNetwork::Show(AdFormat format, const std::string& adUnitId) {
  if (!IsReady(format, adUnitId) || current_) {
    Later(config.displaySeconds, [this, format, adUnitId] {
      ReportDisplayFailed(format, adUnitId, {kErrorNotReady, current_ ? "Another ad is showing" : "No ad ready"});
    });
    return;
  }
  // Cleared before the failure draw, so an ad that fails to display is used up too and the unit
  // must be loaded again.
  slots_[static_cast<int>(format)][adUnitId].state = SlotState::Empty;  // an ad is shown once
  if (Roll(config.displayFail)) {
    Later(config.displaySeconds, [this, format, adUnitId] {
      ReportDisplayFailed(format, adUnitId, {kErrorDisplayFailed, "The ad could not be displayed"});
    });
    return;
  }
  ShownAd ad;
  ad.id = nextId_++;
  ad.format = format;
  ad.adUnitId = adUnitId;
  ad.length = config.adSeconds;
  // Set before the displayed report, so a second show is refused even while this ad is still
  // waiting to appear.
  current_ = ad;
  closing_ = false;
  const uint64_t id = ad.id;
  // Closing early is decided now, so a change of the settings mid-ad does not change this ad.
  const bool closeEarly = config.rewarded == RewardedOutcome::Close;
  Later(config.displaySeconds, [this, id, closeEarly] {
    // The id check keeps a late callback from acting on a different ad.
    if (!current_ || current_->id != id) return;
    current_->displayed = true;
    current_->displayedAt = Now();
    ReportDisplayed(current_->format, current_->adUnitId,
                    Info(current_->format, current_->adUnitId, kRevenue[static_cast<int>(current_->format)]));
    // Closing early ends the ad at half its length: a 5-second ad finishes after 2.5 seconds. The
    // current ad is still set after the listeners above have run, because CloseCurrentAd only
    // queues the ending.
    const double runFor = closeEarly ? current_->length / 2 : current_->length;
    Later(runFor, [this, id, closeEarly] { FinishShownAd(id, !closeEarly); });
  });
}

// Before the ad is displayed the countdown stands at its full length. With a length of 5,
// displayed at 12 and the time now 14, 3 seconds are left.
double AdNetwork::SecondsLeft() const {
  if (!current_ || !current_->displayed) return current_ ? current_->length : 0;
  return std::max(0.0, current_->length - (Now() - current_->displayedAt));
}

void AdNetwork::CloseCurrentAd() {
  // closing_ ignores repeated presses while the first close is still queued.
  if (!current_ || !current_->displayed || closing_) return;
  closing_ = true;
  const uint64_t id = current_->id;
  // Judged at the press, not at delivery, so the frame's wait cannot turn an early close into a
  // completed view.
  const bool watchedToEnd = SecondsLeft() <= 0;
  Later(0, [this, id, watchedToEnd] { FinishShownAd(id, watchedToEnd); });
}

// Both the ad's own timer and the close button end here. Whichever comes first clears the ad, and
// the id check makes the other do nothing.
void AdNetwork::FinishShownAd(uint64_t id, bool watchedToEnd) {
  if (!current_ || current_->id != id) return;
  // Copied and cleared before the events, so a listener can show the next ready ad from its
  // handler without being refused.
  const ShownAd ad = *current_;
  current_.reset();
  closing_ = false;
  // The reward goes out before the hidden event, so by the time a listener hears of the closing it
  // knows whether the reward was earned.
  if (ad.format == AdFormat::Rewarded && watchedToEnd)
    Rewarded.OnAdReceivedRewardEvent.Raise(ad.adUnitId, Reward{}, Info(ad.format, ad.adUnitId));
  ReportHidden(ad.format, ad.adUnitId);
}

// --- Reports by type

void AdNetwork::ReportLoaded(AdFormat format, const std::string& id) {
  const AdInfo info = Info(format, id);
  switch (format) {
    case AdFormat::Interstitial: Interstitial.OnAdLoadedEvent.Raise(id, info); break;
    case AdFormat::Rewarded: Rewarded.OnAdLoadedEvent.Raise(id, info); break;
    case AdFormat::AppOpen: AppOpen.OnAdLoadedEvent.Raise(id, info); break;
    case AdFormat::Banner: Banner.OnAdLoadedEvent.Raise(id, info); break;
  }
}

void AdNetwork::ReportLoadFailed(AdFormat format, const std::string& id) {
  const ErrorInfo error{kErrorNoFill, "No fill"};
  switch (format) {
    case AdFormat::Interstitial: Interstitial.OnAdLoadFailedEvent.Raise(id, error); break;
    case AdFormat::Rewarded: Rewarded.OnAdLoadFailedEvent.Raise(id, error); break;
    case AdFormat::AppOpen: AppOpen.OnAdLoadFailedEvent.Raise(id, error); break;
    case AdFormat::Banner: Banner.OnAdLoadFailedEvent.Raise(id, error); break;
  }
}

// Each type's displayed event precedes its revenue event, and the shared revenue event comes last
// with the same details.
void AdNetwork::ReportDisplayed(AdFormat format, const std::string& id, const AdInfo& info) {
  switch (format) {
    case AdFormat::Interstitial:
      Interstitial.OnAdDisplayedEvent.Raise(id, info);
      Interstitial.OnAdRevenuePaidEvent.Raise(id, info);
      break;
    case AdFormat::Rewarded:
      Rewarded.OnAdDisplayedEvent.Raise(id, info);
      Rewarded.OnAdRevenuePaidEvent.Raise(id, info);
      break;
    case AdFormat::AppOpen:
      AppOpen.OnAdDisplayedEvent.Raise(id, info);
      AppOpen.OnAdRevenuePaidEvent.Raise(id, info);
      break;
    case AdFormat::Banner: break;
  }
  OnAnyAdRevenuePaidEvent.Raise(info);
}

void AdNetwork::ReportDisplayFailed(AdFormat format, const std::string& id, const ErrorInfo& error) {
  // No revenue is passed, so a failed display reports 0.
  const AdInfo info = Info(format, id);
  switch (format) {
    case AdFormat::Interstitial: Interstitial.OnAdDisplayFailedEvent.Raise(id, error, info); break;
    case AdFormat::Rewarded: Rewarded.OnAdDisplayFailedEvent.Raise(id, error, info); break;
    case AdFormat::AppOpen: AppOpen.OnAdDisplayFailedEvent.Raise(id, error, info); break;
    case AdFormat::Banner: break;
  }
}

void AdNetwork::ReportHidden(AdFormat format, const std::string& id) {
  const AdInfo info = Info(format, id);
  switch (format) {
    case AdFormat::Interstitial: Interstitial.OnAdHiddenEvent.Raise(id, info); break;
    case AdFormat::Rewarded: Rewarded.OnAdHiddenEvent.Raise(id, info); break;
    case AdFormat::AppOpen: AppOpen.OnAdHiddenEvent.Raise(id, info); break;
    case AdFormat::Banner: break;
  }
}

}  // namespace sdk
