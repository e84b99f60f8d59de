/*
 * Starts analytics when the hub raises InitializeServices and passes level and ad reports on to
 * the SDK. The public senders only choose a status or action; the two private senders behind them
 * test UseAnalytics, which is refreshed from the saved consent at service start and on each
 * consent change. The SDK's scene object is held by the KivSDK root, so the consent handler looks
 * there to learn whether a session is live.
 */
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
constexpr const char* kAdSdkName = "kivads";
}  // namespace

void KivGAManager::Awake() { singleton::KeepFirst(Instance, *this); }

void KivGAManager::Start() {
  if (Instance.get() != this) return;  // an unregistered copy would double every report
  // The hub claims its Instance in Awake, so the lookup waits for Start; with no hub nothing is
  // subscribed.
  if (KivEventManager* hub = KivEventManager::Instance.get()) {
    hub->InitializeServices.Subscribe(this, &KivGAManager::InitializeAnalytics);
    hub->ConsentStatusChanged.Subscribe(this, &KivGAManager::ConsentStatusChanged);
  }
}

// A missing key reads as 0, so a player who has not answered yet counts as not consenting.
bool KivGAManager::ConsentGiven() { return bf::PlayerPrefs::GetInt(SavedKeys::HAS_CONSENT, 0) == 1; }

void KivGAManager::CreateAnalyticsObject() {
  bf::GameObject* object = AnalyticsPrefab ? bf::Instantiate(AnalyticsPrefab) : nullptr;
  if (AnalyticsPrefab && !object)
    bf::Debug::Log("KivSDK: the analytics template \"" + AnalyticsPrefab.name +
                   "\" cannot be made; a plain analytics object stands in");
  if (!object) {
    object = bf::CreateGameObject("Analytics");
    object->AddComponent<sdk::AnalyticsSdk>();
  }
  // Handing the object to the root is what lets ConsentStatusChanged find it later, either to end
  // the session or to see that one is already running.
  if (KivSDK* root = KivSDK::Instance.get()) root->AnalyticsObject.reset(object);
}

void KivGAManager::InitializeAnalytics() {
  UseAnalytics = ConsentGiven();
  if (UseAnalytics) {
    // The scene object is made before Initialize, here and in ConsentStatusChanged; keep that
    // order.
    CreateAnalyticsObject();
    sdk::AnalyticsSdk::Initialize();
    if (KivSDK::Settings()->enableAds) sdk::AnalyticsSdk::SubscribeAdImpressions();
  }
  // With or without consent, so the splash never waits on analytics.
  if (KivEventManager* hub = KivEventManager::Instance.get()) hub->AnalyticsLoaded.Raise();
}

// Consent withdrawn destroys a live object, consent repeated changes nothing, and consent newly
// given starts a session. AnalyticsLoaded is not raised from here, since it reports only the
// service start.
void KivGAManager::ConsentStatusChanged() {
  // Updated before anything else, so a withdrawal stops the senders even when there is no object
  // to destroy.
  UseAnalytics = ConsentGiven();
  KivSDK* root = KivSDK::Instance.get();
  bf::GameObject* live = root ? root->AnalyticsObject.get() : nullptr;
  if (!UseAnalytics) {
    if (live) bf::Engine::current().DestroyImmediate(live);  // the session ends before any later send
    return;
  }
  if (live) return;
  CreateAnalyticsObject();
  sdk::AnalyticsSdk::Initialize();
  sdk::AnalyticsSdk::SubscribeAdImpressions();
}

void KivGAManager::SendGameProgressionEvent(sdk::AnalyticsProgressionStatus Status, const std::string& LevelID) {
  if (UseAnalytics) sdk::AnalyticsSdk::NewProgressionEvent(Status, LevelID);
}

void KivGAManager::SendLevelStartEvent(const std::string& LevelID) {
  SendGameProgressionEvent(sdk::AnalyticsProgressionStatus::Start, LevelID);
}

void KivGAManager::SendLevelCompleteEvent(const std::string& LevelID) {
  SendGameProgressionEvent(sdk::AnalyticsProgressionStatus::Complete, LevelID);
}

void KivGAManager::SendLevelFailEvent(const std::string& LevelID) {
  SendGameProgressionEvent(sdk::AnalyticsProgressionStatus::Fail, LevelID);
}

void KivGAManager::SendAdEvent(sdk::AnalyticsAdAction action, sdk::AnalyticsAdType adType) {
  if (UseAnalytics) sdk::AnalyticsSdk::NewAdEvent(action, adType, kAdSdkName, getAdUnitID(adType));
}

void KivGAManager::SendAdClickEvent(sdk::AnalyticsAdType adType) {
  SendAdEvent(sdk::AnalyticsAdAction::Clicked, adType);
}

void KivGAManager::SendShowAdEvent(sdk::AnalyticsAdType adType) {
  SendAdEvent(sdk::AnalyticsAdAction::Show, adType);
}

void KivGAManager::SendAdFailedEvent(sdk::AnalyticsAdType adType) {
  SendAdEvent(sdk::AnalyticsAdAction::FailedShow, adType);
}

void KivGAManager::SendAdRewardedGrantedEvent() {
  SendAdEvent(sdk::AnalyticsAdAction::RewardReceived, sdk::AnalyticsAdType::RewardedVideo);
}

// The OfferWall type carries the app-open unit id, and a type without its own case falls back to
// the interstitial id. A new ad type therefore needs a case here or its events are filed under the
// interstitial unit.
std::string KivGAManager::getAdUnitID(sdk::AnalyticsAdType adType) {
  const auto settings = KivSDK::Settings();
  switch (adType) {
    case sdk::AnalyticsAdType::RewardedVideo: return settings->RewardedID;
    case sdk::AnalyticsAdType::OfferWall: return settings->AppOpenID;
    case sdk::AnalyticsAdType::Banner: return settings->BannerID;
    default: return settings->InterstitialID;
  }
}

BF_COMPONENT(KivGAManager) { t.field("AnalyticsPrefab", &KivGAManager::AnalyticsPrefab); }
