#pragma once
// The splash screen of the first scene. While the services start it shows the logo and a bar,
// loads the next scene in the background with its activation held back, and lets that scene in
// once both the ad network and analytics have reported ready. The same splash can also cover the
// app for a fixed time (before an app-open ad).
//
// With ads switched off the ad network never reports; the ad side then counts as ready at once,
// so the first load never hangs.
#include <memory>

#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/slider.h"

class KivSplashScreenManager : public bf::Component {
 public:
  bf::PrefabRef SplashScreenPortraitPrefab;
  bf::PrefabRef SplashScreenLandscapePrefab;
  bf::Handle<bf::GameObject> SplashScreenObject;
  bf::Handle<bf::Slider> loadingBar;
  int NextSceneIndex = 1;
  bool AdSDKReady = false;
  bool AnalyticsSDKReady = false;
  bool SDksReady = false;
  bool showingSplashScreen = false;
  float FillLimit_KivSDK = 0.42f;
  float LoadingFinishTime = 5;
  std::shared_ptr<bf::AsyncOperation> async;

  void Start() override;

  void ShowSplashScreen();
  void ShowSplashScreenTimed(float time);

 private:
  void CheckSplashScreen();
  bf::Routine LoadSceneAsync();
  bf::Routine ShowSplashForTime(float time);
  void SetBar(float value);
  void OnAdSdkReady();
  void OnAnalyticsReady();
};
