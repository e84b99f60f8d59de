/*
 * Keeps one root object across scene loads and raises the hub events that start the service chain.
 * The settings readers are static and work without a root.
 */
#include "services/kiv_sdk.h"

#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/store/store.h"
#include "services/kiv_event_manager.h"

namespace {

// Never returns null, so callers use the result untested. The default is built once per asset type
// and shared, so a change made to it would show everywhere.
template <class T>
std::shared_ptr<T> LoadOrDefault(const char* path) {
  if (bf::AssetDatabase::Find())
    if (auto loaded = bf::Resources::Load<T>(path)) return loaded;
  static const auto fallback = std::make_shared<T>();
  return fallback;
}

}  // namespace

std::shared_ptr<KivSDK_Settings> KivSDK::Settings() { return LoadOrDefault<KivSDK_Settings>(kSettingsPath); }

std::shared_ptr<KivSDKUISettings> KivSDK::UISettings() { return LoadOrDefault<KivSDKUISettings>(kUISettingsPath); }

void KivSDK::Awake() {
  if (!singleton::KeepFirstOrDestroyNewcomer(Instance, *this)) return;
  bf::DontDestroyOnLoad(&gameObject());
}

void KivSDK::Start() {
  if (KivEventManager* hub = KivEventManager::Instance.get()) hub->AllSDKsLoaded.Subscribe(this, &KivSDK::OnAllSDKsLoaded);
  StartCoroutine(DelayedConsentCheck(0.1f));
}

bf::Routine KivSDK::DelayedConsentCheck(float delay) {
  // Gives other components time to subscribe; an event raised before that would reach no handler.
  co_await bf::WaitForSeconds{delay};
  KivEventManager* events = KivEventManager::Instance.get();
  if (!events) co_return;
  // The splash goes first because analytics can report ready inside InitializeServices.Raise, and
  // the splash must be listening by then.
  if (bf::SceneManager::GetActiveScene().name() == kSplashSceneName) events->ShowSplashScreenAtStart.Raise();
  // Raising may have destroyed the hub's scene (a listener can change scenes); look it up again.
  events = KivEventManager::Instance.get();
  if (!events) co_return;
  if (bf::PlayerPrefs::GetInt(SavedKeys::START_POLICY_SHOWN, 0) != 0)
    events->InitializeServices.Raise();
  else
    events->OpenPrivacyPolicy.Raise();
}

BF_COMPONENT(KivSDK) {
  t.field("kivsdk_version", &KivSDK::kivsdk_version);
  t.field("AnalyticsObject", &KivSDK::AnalyticsObject);
}
