#pragma once
// The only component that talks to the analytics SDK. It starts analytics when the services
// start, but only with the player's consent; reports level progress and ad events; follows
// consent changes made in the menu; and always tells the splash screen that analytics is done
// starting. Without consent nothing is initialised and nothing is sent.
#include <string>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "services/sdk/game_analytics.h"

class KivGAManager : public bf::Component {
 public:
  // Keep-first: a later copy lives on unregistered.
  static inline bf::Handle<KivGAManager> Instance;

  // The analytics SDK's scene object; without one a plain "GameAnalytics" object is made.
  bf::PrefabRef GameAnalyticsPrefab;
  bool UseAnalytics = false;

  void Awake() override;
  void Start() override;

  void InitializeGameAnalytics();
  void ConsentStatusChanged();

  // LevelID: "Level " and the level number counted from 1.
  void SendLevelStartEvent(const std::string& LevelID);
  void SendLevelCompleteEvent(const std::string& LevelID);
  void SendLevelFailEvent(const std::string& LevelID);

  void SendAdClickEvent(sdk::GAAdType adType);
  void SendShowAdEvent(sdk::GAAdType adType);
  void SendAdFailedEvent(sdk::GAAdType adType);
  void SendAdRewardedGrantedEvent();

 private:
  void SendGameProgressionEvent(sdk::GAProgressionStatus Status, const std::string& LevelID);
  void SendAdEvent(sdk::GAAdAction action, sdk::GAAdType adType);
  std::string getAdUnitID(sdk::GAAdType adType);
  void CreateAnalyticsObject();
  static bool ConsentGiven();
};
