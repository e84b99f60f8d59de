#pragma once
// The in-process game-analytics SDK. Its scene object (a GameAnalytics component, made from the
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

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAAdAction { Clicked, Show, FailedShow, RewardReceived };
enum class GAAdType { Banner, Interstitial, RewardedVideo, OfferWall, AppOpen };

// The words the log uses: "start", "clicked", "rewardedVideo", …
const char* ToString(GAProgressionStatus status);
const char* ToString(GAAdAction action);
const char* ToString(GAAdType type);

struct AnalyticsEvent {
  double time = 0;  // wall clock, seconds since 1970
  std::string session;
  std::string kind;
  nlohmann::json fields;
  nlohmann::json ToJson() const;
};

// The SDK's scene object. It lasts across scene loads until it is destroyed.
class GameAnalytics : public bf::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Starts a session; needs a live GameAnalytics object. A second call while a session runs
  // does nothing.
  static void Initialize();
  static bool IsInitialized();
  static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01);
  static void NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName, const std::string& placement);
  // From now on, every impression the ad network reports is recorded with its revenue.
  static void SubscribeMaxImpressions();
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
  friend class GameAnalytics;
  void Record(const std::string& kind, nlohmann::json fields);

  bf::Handle<GameAnalytics> object_;
  std::string session_;
  int sessionsStarted_ = 0;
  bool impressionsSubscribed_ = false;
  bool writeFailureLogged_ = false;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace sdk
