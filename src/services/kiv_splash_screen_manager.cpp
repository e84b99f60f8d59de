/*
 * Drives one splash object in two modes: a loading mode that holds the next scene back until both
 * SDK flags are set, and a cover for a fixed time. ShowSplashScreen subscribes to the ready events
 * and starts LoadSceneAsync, which polls SDksReady once a frame. Both modes share
 * showingSplashScreen, so whichever starts first keeps the other from starting its own routine
 * until it has finished.
 */
#include "services/kiv_splash_screen_manager.h"

#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_sdk.h"
#include "services/kiv_splash_screen_data.h"
#include "services/kiv_ui_style.h"

void KivSplashScreenManager::Start() {
  if (KivEventManager* hub = KivEventManager::Instance.get()) {
    hub->ShowSplashScreenAtStart.Subscribe(this, &KivSplashScreenManager::ShowSplashScreen);
    hub->ShowSplashScreenForInterval.Subscribe(this, &KivSplashScreenManager::ShowSplashScreenTimed);
  }
  // The first scene entered again later in the run: the root that survived from the first visit
  // starts nothing now and the SDKs will not report again, so the splash counts them as ready and
  // lets the next scene in at once instead of waiting forever on a blank screen.
  if (KivSDK::Instance && KivSDK::Instance->servicesReady) {
    // Set before the call, because ShowSplashScreen works out SDksReady from these two flags. The
    // waiting loop is then skipped, and only the short closing delay remains.
    AdSDKReady = AnalyticsSDKReady = true;
    ShowSplashScreen();
  }
}

// The bar is empty when no splash was made or its template has no widget data, so calls are then
// ignored. Setting without notify keeps the slider's change listeners from firing.
void KivSplashScreenManager::SetBar(float value) {
  if (loadingBar) loadingBar->SetValueWithoutNotify(value);
}

// Builds the splash on first use and keeps it. After a failure SplashScreenObject stays empty, so
// callers test it before use and the next call tries again.
void KivSplashScreenManager::CheckSplashScreen() {
  if (SplashScreenObject) return;
  const bf::PrefabRef& prefab = kivstyle::ScreenIsPortrait() ? SplashScreenPortraitPrefab : SplashScreenLandscapePrefab;
  if (!prefab) {
    bf::Debug::Log("KivSDK: the splash template is not set; the first load runs without a splash");
    return;
  }
  bf::GameObject* splash = bf::Instantiate(prefab, &transform());
  if (!splash) {
    // The reason was logged by Instantiate; the load goes on as if no splash were set.
    bf::Debug::Log("KivSDK: the splash template \"" + prefab.name + "\" cannot be made; the first load runs without a splash");
    return;
  }
  kivstyle::FillParent(*splash);
  SplashScreenObject.reset(splash);
  KivSplashScreenData* data = splash->GetComponent<KivSplashScreenData>();
  if (!data) return;
  const auto ui = KivSDK::UISettings();
  kivstyle::PictureOrColour(data->Background.get(), ui->SplashScreenBGSprite, ui->SplashScreenBGColor);
  if (bf::Image* logo = data->Logo.get()) {
    if (ui->SplashScreenGameLogo) {
      logo->sprite = ui->SplashScreenGameLogo;
      logo->preserveAspect = true;
    } else {
      // Hidden, so that the template's own logo picture does not show.
      logo->gameObject().SetActive(false);
    }
  }
  kivstyle::PictureOrColour(data->ProgressBGBar.get(), ui->SplashProgressBarBGSprite, ui->SplashProgressBarBGColor);
  kivstyle::PictureOrColour(data->ProgressFillBar.get(), ui->SplashProgressBarFillSprite, ui->SplashProgressBarFillColor);
  kivstyle::TextStyle(data->ProgressBarText.get(), ui->SplashProgressBarTextColor, ui->SplashFont);
  loadingBar = data->LoadingBar;
}

void KivSplashScreenManager::OnAdSdkReady() {
  AdSDKReady = true;
  // Takes the other side's flag: the first report leaves SDksReady false and the second makes it
  // true, in either order.
  SDksReady = AnalyticsSDKReady;
}

void KivSplashScreenManager::OnAnalyticsReady() {
  AnalyticsSDKReady = true;
  SDksReady = AdSDKReady;
}

void KivSplashScreenManager::ShowSplashScreen() {
  CheckSplashScreen();
  SDksReady = false;
  if (KivEventManager* hub = KivEventManager::Instance.get()) {
    hub->AdSdkLoaded.Subscribe(this, &KivSplashScreenManager::OnAdSdkReady);
    hub->AnalyticsLoaded.Subscribe(this, &KivSplashScreenManager::OnAnalyticsReady);
  }
  // The ad network never reports while ads are off.
  if (!KivSDK::Settings()->enableAds) OnAdSdkReady();
  // Reports seen before this run of the splash still count.
  SDksReady = AdSDKReady && AnalyticsSDKReady;
  // A repeated call has refreshed the flags above, but must not start a second scene load.
  if (showingSplashScreen) return;
  showingSplashScreen = true;
  SetBar(0);
  if (SplashScreenObject) SplashScreenObject->SetActive(true);
  StartCoroutine(LoadSceneAsync());
}

bf::Routine KivSplashScreenManager::LoadSceneAsync() {
  float value = 0;
  async = bf::SceneManager::LoadSceneAsync(NextSceneIndex);
  // Without this the scene could replace the splash as soon as it had loaded, before the services
  // were ready.
  if (async) async->allowSceneActivation = false;
  while (!SDksReady) {
    // With the defaults of 5 and 0.42 the bar gains a fifth per second, passes 0.42 after about
    // 2.1 seconds and then stands still while the loop keeps waiting. The test comes before the
    // addition, so the bar can end one frame's step above the limit.
    if (value <= FillLimit_KivSDK) {
      value += bf::Time::deltaTime() / LoadingFinishTime;
      SetBar(value);
    }
    co_await bf::NextFrame{};
  }
  // Raised before the scene is let in, so the root has noted servicesReady by the time this scene
  // can be entered again.
  if (KivEventManager* hub = KivEventManager::Instance.get()) hub->AllSDKsLoaded.Raise();
  SetBar(0.95f);
  co_await bf::WaitForSeconds{0.2f};
  showingSplashScreen = false;
  bf::Debug::Log("KivSDK: Next scene is ready.");
  if (async) async->allowSceneActivation = true;
}

void KivSplashScreenManager::ShowSplashScreenTimed(float time) {
  CheckSplashScreen();
  // A timed request made while a splash is already running is dropped, not queued.
  if (showingSplashScreen) return;
  showingSplashScreen = true;
  SetBar(0);
  if (SplashScreenObject) SplashScreenObject->SetActive(true);
  StartCoroutine(ShowSplashForTime(time));
}

bf::Routine KivSplashScreenManager::ShowSplashForTime(float time) {
  float value = 0;
  // A length of 0 or less ends the cover at once instead of dividing by it.
  while (time > 0 && value <= 1) {
    // With a time of 2 and frames of 0.5 seconds, value goes 0.25, 0.5, 0.75, 1; since 1 still
    // passes the test, a fifth frame runs before the cover ends.
    value += bf::Time::deltaTime() / time;
    SetBar(value);
    co_await bf::NextFrame{};
  }
  // Switched off, not destroyed, so the next request reuses the same object.
  if (SplashScreenObject) SplashScreenObject->SetActive(false);
  showingSplashScreen = false;
}

BF_COMPONENT(KivSplashScreenManager) {
  t.field("SplashScreenPortraitPrefab", &KivSplashScreenManager::SplashScreenPortraitPrefab);
  t.field("SplashScreenLandscapePrefab", &KivSplashScreenManager::SplashScreenLandscapePrefab);
  t.field("NextSceneIndex", &KivSplashScreenManager::NextSceneIndex);
  t.field("FillLimit_KivSDK", &KivSplashScreenManager::FillLimit_KivSDK);
  t.field("LoadingFinishTime", &KivSplashScreenManager::LoadingFinishTime);
  t.check([](const KivSplashScreenManager& m, bf::LoadContext& ctx, const std::string& path) {
    // LoadSceneAsync divides by this value, so zero is refused along with negatives.
    if (m.LoadingFinishTime <= 0) ctx.Error(path + "/LoadingFinishTime", "must be above 0");
    if (m.NextSceneIndex < 0) ctx.Error(path + "/NextSceneIndex", "must not be negative");
  });
}

BF_COMPONENT(KivSplashScreenData) {
  t.field("LoadingBar", &KivSplashScreenData::LoadingBar);
  t.field("ProgressFillBar", &KivSplashScreenData::ProgressFillBar);
  t.field("ProgressBGBar", &KivSplashScreenData::ProgressBGBar);
  t.field("ProgressBarText", &KivSplashScreenData::ProgressBarText);
  t.field("Background", &KivSplashScreenData::Background);
  t.field("Logo", &KivSplashScreenData::Logo);
}
