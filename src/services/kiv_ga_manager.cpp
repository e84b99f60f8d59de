#include "services/kiv_ga_manager.h"

#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_sdk.h"

namespace {
// The ad network's name as analytics files it.
constexpr const char* kAdSdkName = "max";
}  // namespace

void KivGAManager::Awake() { singleton::KeepFirst(Instance, *this); }

void KivGAManager::Start() {
  if (Instance.get() != this) return;  // an unregistered copy would double every report
  if (KivEventManager* hub = KivEventManager::Instance.get()) {
    hub->InitializeServices.Subscribe(this, &KivGAManager::InitializeGameAnalytics);
    hub->ConsentStatusChanged.Subscribe(this, &KivGAManager::ConsentStatusChanged);
  }
}

bool KivGAManager::ConsentGiven() { return bf::PlayerPrefs::GetInt(SavedKeys::HAS_CONSENT, 0) == 1; }

void KivGAManager::CreateAnalyticsObject() {
  bf::GameObject* object = GameAnalyticsPrefab ? bf::Instantiate(GameAnalyticsPrefab) : nullptr;
  if (GameAnalyticsPrefab && !object)
    bf::Debug::Log("KivSDK: the analytics template \"" + GameAnalyticsPrefab.name +
                   "\" cannot be made; a plain analytics object stands in");
  if (!object) {
    object = bf::CreateGameObject("GameAnalytics");
    object->AddComponent<sdk::GameAnalytics>();
  }
  if (KivSDK* root = KivSDK::Instance.get()) root->GameAnalyticsObject.reset(object);
}

void KivGAManager::InitializeGameAnalytics() {
  UseAnalytics = ConsentGiven();
  if (UseAnalytics) {
    CreateAnalyticsObject();
    sdk::GameAnalytics::Initialize();
    if (KivSDK::Settings()->enableAds) sdk::GameAnalytics::SubscribeMaxImpressions();
  }
  // With or without consent, so the splash never waits on analytics.
  if (KivEventManager* hub = KivEventManager::Instance.get()) hub->GameAnalyticsLoaded.Raise();
}

void KivGAManager::ConsentStatusChanged() {
  UseAnalytics = ConsentGiven();
  KivSDK* root = KivSDK::Instance.get();
  bf::GameObject* live = root ? root->GameAnalyticsObject.get() : nullptr;
  if (!UseAnalytics) {
    if (live) bf::Engine::current().DestroyImmediate(live);  // the session ends before any later send
    return;
  }
  if (live) return;
  CreateAnalyticsObject();
  sdk::GameAnalytics::Initialize();
  sdk::GameAnalytics::SubscribeMaxImpressions();
}

void KivGAManager::SendGameProgressionEvent(sdk::GAProgressionStatus Status, const std::string& LevelID) {
  if (UseAnalytics) sdk::GameAnalytics::NewProgressionEvent(Status, LevelID);
}

void KivGAManager::SendLevelStartEvent(const std::string& LevelID) {
  SendGameProgressionEvent(sdk::GAProgressionStatus::Start, LevelID);
}

void KivGAManager::SendLevelCompleteEvent(const std::string& LevelID) {
  SendGameProgressionEvent(sdk::GAProgressionStatus::Complete, LevelID);
}

void KivGAManager::SendLevelFailEvent(const std::string& LevelID) {
  SendGameProgressionEvent(sdk::GAProgressionStatus::Fail, LevelID);
}

void KivGAManager::SendAdEvent(sdk::GAAdAction action, sdk::GAAdType adType) {
  if (UseAnalytics) sdk::GameAnalytics::NewAdEvent(action, adType, kAdSdkName, getAdUnitID(adType));
}

void KivGAManager::SendAdClickEvent(sdk::GAAdType adType) { SendAdEvent(sdk::GAAdAction::Clicked, adType); }

void KivGAManager::SendShowAdEvent(sdk::GAAdType adType) { SendAdEvent(sdk::GAAdAction::Show, adType); }

void KivGAManager::SendAdFailedEvent(sdk::GAAdType adType) { SendAdEvent(sdk::GAAdAction::FailedShow, adType); }

void KivGAManager::SendAdRewardedGrantedEvent() {
  SendAdEvent(sdk::GAAdAction::RewardReceived, sdk::GAAdType::RewardedVideo);
}

std::string KivGAManager::getAdUnitID(sdk::GAAdType adType) {
  const auto settings = KivSDK::Settings();
  switch (adType) {
    case sdk::GAAdType::RewardedVideo: return settings->RewardedID;
    case sdk::GAAdType::OfferWall: return settings->AppOpenID;
    case sdk::GAAdType::Banner: return settings->BannerID;
    default: return settings->InterstitialID;
  }
}

BF_COMPONENT(KivGAManager) { t.field("GameAnalyticsPrefab", &KivGAManager::GameAnalyticsPrefab); }
