/*
 * Answers OpenPrivacyPolicy by reopening the dialog it already holds or, failing that, by building
 * and styling one from four possible templates. Awake records whether the splash scene is active,
 * and that flag later picks the template together with the screen orientation. PrivacyPolicyUI
 * joins the two paths: it is set only once a dialog has really been made, so a failed attempt is
 * tried again at the next request.
 */
#include "services/kiv_privacy_object_spawner.h"

#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_privacy_dialog_data.h"
#include "services/kiv_sdk.h"
#include "services/kiv_ui_style.h"
#include "services/privacy_policy_base.h"
#include "services/sdk/platform_reporting.h"

void KivPrivacyObjectSpawner::Awake() {
  if (bf::SceneManager::GetActiveScene().name() != KivSDK::kSplashSceneName) return;
  // No log line here: a run that cannot start must say why in one line, and this runs first.
  sdk::PlatformReporting& platform = sdk::PlatformReporting::Current();
  // These run in Awake, ahead of the root's delayed start of the services. Nothing in this class
  // switches them back on, and in other scenes they are left as they are. limitUserTracking is the
  // one set to true, because its sense is reversed.
  platform.initializeOnStartup = false;
  platform.enabled = false;
  platform.limitUserTracking = true;
  platform.deviceStatsEnabled = false;
  platform.performanceReportingEnabled = false;
  isSplashScene = true;
}

void KivPrivacyObjectSpawner::Start() {
  if (KivEventManager* hub = KivEventManager::Instance.get())
    hub->OpenPrivacyPolicy.Subscribe(this, &KivPrivacyObjectSpawner::ShowPrivacyUI);
}

// Reopening needs both a held dialog and a PrivacyPolicyBase on it; otherwise a dialog is built.
// OpenPolicyPanel is called only on the reopening path, not on a newly built dialog.
void KivPrivacyObjectSpawner::ShowPrivacyUI() {
  if (PrivacyPolicyUI)
    if (auto* dialog = PrivacyPolicyUI->GetComponent<PrivacyPolicyBase>()) {
      dialog->OpenPolicyPanel();
      return;
    }
  SpawnPrivacyPolicy();
}

void KivPrivacyObjectSpawner::SpawnPrivacyPolicy() {
  // In the splash scene on a landscape screen this picks LandscapeStartUI; in a later scene on a
  // portrait screen, PortraitMenuUI.
  const bool portrait = kivstyle::ScreenIsPortrait();
  const bf::PrefabRef& prefab =
      isSplashScene ? (portrait ? PortraitStartUI : LandscapeStartUI) : (portrait ? PortraitMenuUI : LandscapeMenuUI);
  if (!prefab) {
    bf::Debug::Log("KivSDK: the privacy dialog template is not set");
    return;
  }
  bf::GameObject* dialog = bf::Instantiate(prefab, &transform());
  if (!dialog) {
    // The reason was logged by Instantiate.
    bf::Debug::Log("KivSDK: the privacy dialog template \"" + prefab.name + "\" cannot be made; no privacy dialog is shown");
    return;
  }
  // Recorded before the styling, so a dialog without KivPrivacyDialogData is still remembered and
  // simply keeps its template's look.
  PrivacyPolicyUI.reset(dialog);
  kivstyle::FillParent(*dialog);
  KivPrivacyDialogData* data = dialog->GetComponent<KivPrivacyDialogData>();
  if (!data) return;
  const auto ui = KivSDK::UISettings();
  kivstyle::PictureOrColour(data->Background.get(), ui->PrivacyDialogBGSprite, ui->PrivacyDialogBGColor);
  kivstyle::PictureOrColour(data->AcceptButton.get(), ui->PrivacyAcceptButtonSprite, ui->PrivacyAcceptButtonColor);
  if (data->CloseButton)
    kivstyle::PictureOrColour(data->CloseButton.get(), ui->PrivacyCloseButtonSprite, ui->PrivacyCloseButtonColor);
  kivstyle::TextStyle(data->AcceptButtonText.get(), ui->PrivacyAcceptButtonTextColor, ui->PrivacyFont);
  kivstyle::TextStyle(data->LinkButtonText.get(), ui->PrivacyLinkButtonTextColor, ui->PrivacyFont);
  kivstyle::TextStyle(data->TitleText.get(), ui->PrivacyTextColor, ui->PrivacyFont);
  kivstyle::TextStyle(data->BodyText.get(), ui->PrivacyTextColor, ui->PrivacyFont);
}

// PrivacyPolicyUI and isSplashScene are not registered, as both are set at run time.
BF_COMPONENT(KivPrivacyObjectSpawner) {
  t.field("PortraitStartUI", &KivPrivacyObjectSpawner::PortraitStartUI);
  t.field("LandscapeStartUI", &KivPrivacyObjectSpawner::LandscapeStartUI);
  t.field("PortraitMenuUI", &KivPrivacyObjectSpawner::PortraitMenuUI);
  t.field("LandscapeMenuUI", &KivPrivacyObjectSpawner::LandscapeMenuUI);
}

BF_COMPONENT(KivPrivacyDialogData) {
  t.field("Background", &KivPrivacyDialogData::Background);
  t.field("AcceptButton", &KivPrivacyDialogData::AcceptButton);
  t.field("AcceptButtonText", &KivPrivacyDialogData::AcceptButtonText);
  t.field("LinkButtonText", &KivPrivacyDialogData::LinkButtonText);
  t.field("TitleText", &KivPrivacyDialogData::TitleText);
  t.field("BodyText", &KivPrivacyDialogData::BodyText);
  t.field("CloseButton", &KivPrivacyDialogData::CloseButton);
}
