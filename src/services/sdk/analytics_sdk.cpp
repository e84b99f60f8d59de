/*
 * Turns calls from the game and paid impressions from the ad network into time-stamped events,
 * kept in memory and appended as JSON lines to a log. The state sits in one AnalyticsService per
 * engine, and the static methods of AnalyticsSdk act on it. Awake must claim the object handle
 * before Initialize can open a session; until both are set, progression and ad events are dropped
 * silently. OnDestroy clears both, so a later object needs Initialize again.
 */
#include "services/sdk/analytics_sdk.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "services/sdk/ad_network.h"
#include "services/sdk/user_data_folder.h"

namespace sdk {

const char* ToString(AnalyticsProgressionStatus status) {
  switch (status) {
    case AnalyticsProgressionStatus::Start: return "start";
    case AnalyticsProgressionStatus::Complete: return "complete";
    case AnalyticsProgressionStatus::Fail: return "fail";
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "?";
}

const char* ToString(AnalyticsAdAction action) {
  switch (action) {
    case AnalyticsAdAction::Clicked: return "clicked";
    case AnalyticsAdAction::Show: return "show";
    case AnalyticsAdAction::FailedShow: return "failedShow";
    case AnalyticsAdAction::RewardReceived: return "rewardReceived";
  }
  return "?";
}

const char* ToString(AnalyticsAdType type) {
  switch (type) {
    case AnalyticsAdType::Banner: return "banner";
    case AnalyticsAdType::Interstitial: return "interstitial";
    case AnalyticsAdType::RewardedVideo: return "rewardedVideo";
    case AnalyticsAdType::OfferWall: return "offerWall";
    case AnalyticsAdType::AppOpen: return "appOpen";
  }
  return "?";
}

nlohmann::json AnalyticsEvent::ToJson() const {
  return {{"time", time}, {"session", session}, {"kind", kind}, {"fields", fields}};
}

AnalyticsService& AnalyticsService::Get() { return bf::Engine::current().GetOrAddSystem<AnalyticsService>(); }

// Does not check for a session itself; the callers do. The event goes into memory before the disk
// is touched, so events() has it even when no line can be written.
void AnalyticsService::Record(const std::string& kind, nlohmann::json fields) {
  AnalyticsEvent event;
  // Milliseconds are plenty and keep the lines short.
  event.time = std::round(bf::Time::wallClockSeconds() * 1000.0) / 1000.0;
  event.session = session_;
  event.kind = kind;
  event.fields = std::move(fields);
  events_.push_back(event);

  const auto folder = UserDataFolder();
  // With an empty folder the path below would be relative and the log would land in the working
  // directory.
  if (folder.empty()) return;
  const auto file = folder / kLogFileName;
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << event.ToJson().dump() << '\n';
  // Flushed before the test below, as a buffered write could fail later unseen. A failed open is
  // caught there too.
  out.flush();
  if (!out && !writeFailureLogged_) {
    writeFailureLogged_ = true;
    bf::Debug::Log("Analytics: cannot append to " + file.string() + "; events are kept for this run only");
  }
}

void AnalyticsSdk::Awake() {
  AnalyticsService& service = AnalyticsService::Get();
  if (service.object_ && service.object_.get() != this) return;  // the first object serves
  service.object_.reset(this);
  bf::DontDestroyOnLoad(&gameObject());
}

void AnalyticsSdk::OnDestroy() {
  auto* service = bf::Engine::exists() ? bf::Engine::current().GetSystem<AnalyticsService>() : nullptr;
  // A duplicate that never claimed the handle must not end the session of the object that did.
  if (!service || service->object_.get() != this) return;
  service->object_.reset();
  service->session_.clear();
}

void AnalyticsSdk::Initialize() {
  AnalyticsService& service = AnalyticsService::Get();
  if (!service.object_) {
    bf::Debug::Log("Analytics: no analytics object in the scene; not initialised");
    return;
  }
  if (!service.session_.empty()) return;
  char id[48];
  // The id is the clock in milliseconds as hex, then a running count that tells apart sessions
  // begun in the same millisecond: 1766486400.5 s in the first session gives "19b4acb5df4-1".
  std::snprintf(id, sizeof id, "%llx-%d", static_cast<unsigned long long>(bf::Time::wallClockSeconds() * 1000.0),
                ++service.sessionsStarted_);
  // Set before the record, so that "sessionStart" already carries the new id.
  service.session_ = id;
  service.Record("sessionStart", nlohmann::json::object());
}

bool AnalyticsSdk::IsInitialized() { return AnalyticsService::Get().initialized(); }

void AnalyticsSdk::NewProgressionEvent(AnalyticsProgressionStatus status, const std::string& progression01) {
  AnalyticsService& service = AnalyticsService::Get();
  if (!service.initialized()) return;
  service.Record("progression", {{"status", ToString(status)}, {"progression", progression01}});
}

void AnalyticsSdk::NewAdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& adSdkName,
                              const std::string& placement) {
  AnalyticsService& service = AnalyticsService::Get();
  if (!service.initialized()) return;
  service.Record("ad",
                 {{"action", ToString(action)}, {"adType", ToString(type)}, {"sdk", adSdkName}, {"placement", placement}});
}

void AnalyticsSdk::SubscribeAdImpressions() {
  AnalyticsService& service = AnalyticsService::Get();
  // The flag outlives a session, so one subscription serves later sessions too and no impression
  // is recorded twice. Subscribing before Initialize is fine: the handler checks for a session at
  // each impression.
  if (service.impressionsSubscribed_) return;
  service.impressionsSubscribed_ = true;
  AdNetwork::Get().OnAnyAdRevenuePaidEvent.Subscribe([](AdInfo info) {
    AnalyticsService& s = AnalyticsService::Get();
    if (!s.initialized()) return;
    s.Record("adRevenue", {{"adType", AdFormatName(info.format)},
                           {"placement", info.adUnitIdentifier},
                           {"network", info.networkName},
                           {"revenue", info.revenue}});
  });
}

}  // namespace sdk

BF_COMPONENT_NAMED(sdk::AnalyticsSdk, AnalyticsSdk, "AnalyticsSdk") {}
