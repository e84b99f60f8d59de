#pragma once
// The root of the publisher service layer. It lives in the first scene ("Kiv_SplashScreen"),
// survives every later scene load, hands every service the two settings assets and, 0.1 s after
// start-up, starts the service chain: the splash (in the splash scene), then either the privacy
// question (first run) or the services themselves.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "services/kiv_sdk_settings.h"
#include "services/kiv_sdk_ui_settings.h"

class KivSDK : public bf::Component {
 public:
  // Keep-first: a later root destroys its own scene object at creation.
  static inline bf::Handle<KivSDK> Instance;

  static constexpr const char* kSettingsPath = "KivSDK/Kiv SDK Setting";
  static constexpr const char* kUISettingsPath = "KivSDK/Kiv SDK UI Setting";
  static constexpr const char* kSplashSceneName = "Kiv_SplashScreen";

  std::string kivsdk_version = "1.1.0";
  // The analytics SDK's scene object while analytics runs; empty otherwise.
  bf::Handle<bf::GameObject> AnalyticsObject;
  // Both service SDKs have reported ready once in this run. They report only once, so a splash
  // scene entered again later (a way out to the menu loads the first scene) must not wait for them.
  bool servicesReady = false;

  // Each read asks the resource loader; the root keeps no copy. When an asset cannot be loaded
  // (already logged by the loader) the services see a default asset, so they stay quiet instead
  // of failing: with no unit ids every ad type is off.
  static std::shared_ptr<KivSDK_Settings> Settings();
  static std::shared_ptr<KivSDKUISettings> UISettings();

  void Awake() override;
  void Start() override;

 private:
  bf::Routine DelayedConsentCheck(float delay);
  void OnAllSDKsLoaded() { servicesReady = true; }
};
