#pragma once
// The only component that talks to the analytics SDK. It starts analytics when the services
// start, but only with the player's consent; reports level progress and ad events; follows
// consent changes made in the menu; and always tells the splash screen that analytics is done
// starting. Without consent nothing is initialised and nothing is sent.
#include <string>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "services/sdk/analytics_sdk.h"

class KivGAManager : public bf::Component {
 public:
  // Keep-first: a later copy lives on unregistered.
  static inline bf::Handle<KivGAManager> Instance;

  // The analytics SDK's scene object; without one a plain "Analytics" object is made.
  bf::PrefabRef AnalyticsPrefab;
  bool UseAnalytics = false;

  void Awake() override;
  void Start() override;

  void InitializeAnalytics();
  void ConsentStatusChanged();

  // LevelID: "Level " and the level number counted from 1.
  void SendLevelStartEvent(const std::string& LevelID);
  void SendLevelCompleteEvent(const std::string& LevelID);
  void SendLevelFailEvent(const std::string& LevelID);

  void SendAdClickEvent(sdk::AnalyticsAdType adType);
  void SendShowAdEvent(sdk::AnalyticsAdType adType);
  void SendAdFailedEvent(sdk::AnalyticsAdType adType);
  void SendAdRewardedGrantedEvent();

 private:
  void SendGameProgressionEvent(sdk::AnalyticsProgressionStatus Status, const std::string& LevelID);
  void SendAdEvent(sdk::AnalyticsAdAction action, sdk::AnalyticsAdType adType);
  std::string getAdUnitID(sdk::AnalyticsAdType adType);
  void CreateAnalyticsObject();
  static bool ConsentGiven();
};
