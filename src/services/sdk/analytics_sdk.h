#pragma once
// The in-process analytics SDK. Its scene object (an AnalyticsSdk component, made from the
// analytics template) must exist and the SDK must be initialised before it records anything;
// removing the object ends the session. Each event is kept for the run and appended as one JSON
// line to analytics.jsonl in the user-data folder:
//
//   {"time": 1766486400.123, "session": "…", "kind": "progression", "fields": {...}}
//
// kinds: "sessionStart"; "progression" (status, progression); "ad" (action, adType, sdk,
// placement); "adRevenue" (adType, placement, network, revenue).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sdk {

enum class AnalyticsProgressionStatus { Start, Complete, Fail };
enum class AnalyticsAdAction { Clicked, Show, FailedShow, RewardReceived };
enum class AnalyticsAdType { Banner, Interstitial, RewardedVideo, OfferWall, AppOpen };

// The words the log uses: "start", "clicked", "rewardedVideo", …
const char* ToString(AnalyticsProgressionStatus status);
const char* ToString(AnalyticsAdAction action);
const char* ToString(AnalyticsAdType type);

struct AnalyticsEvent {
  double time = 0;  // wall clock, seconds since 1970
  std::string session;
  std::string kind;
  nlohmann::json fields;
  nlohmann::json ToJson() const;
};

// The SDK's scene object. It lasts across scene loads until it is destroyed.
class AnalyticsSdk : public bf::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Starts a session; needs a live AnalyticsSdk object. A second call while a session runs
  // does nothing.
  static void Initialize();
  static bool IsInitialized();
  static void NewProgressionEvent(AnalyticsProgressionStatus status, const std::string& progression01);
  static void NewAdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& adSdkName,
                         const std::string& placement);
  // From now on, every impression the ad network reports is recorded with its revenue.
  static void SubscribeAdImpressions();
};

// The SDK's state in the current engine.
class AnalyticsService : public bf::EngineSystem {
 public:
  int order() const override { return bf::SystemOrder::Services; }
  static constexpr const char* kLogFileName = "analytics.jsonl";
  static AnalyticsService& Get();

  // Every event recorded in this run, oldest first.
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  int sessionsStarted() const { return sessionsStarted_; }
  bool initialized() const { return !session_.empty() && object_; }

 private:
  friend class AnalyticsSdk;
  void Record(const std::string& kind, nlohmann::json fields);

  bf::Handle<AnalyticsSdk> object_;
  std::string session_;
  int sessionsStarted_ = 0;
  bool impressionsSubscribed_ = false;
  bool writeFailureLogged_ = false;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace sdk
