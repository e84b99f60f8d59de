/*
 * Carries a player's answer from the consent toggle to saved preferences, platform reporting and
 * the ad network. UI actions find the dialog above the pressed control and call it; the toggle's
 * state lives in the active flag of PolicyEnabledButton. The start dialog saves each press and
 * applies the answer on acceptance, while the menu dialog saves and applies it only when closed
 * with saving. Events are raised last, so listeners find the new answer already in force.
 */
#include "services/privacy_policy_base.h"

#include "frame/saved_keys.h"
#include "platform/app/application.h"
#include "platform/assets/registry.h"
#include "platform/store/store.h"
#include "platform/ui/ui_action.h"
#include "services/kiv_event_manager.h"
#include "services/kiv_sdk.h"
#include "services/sdk/ad_network.h"
#include "services/sdk/platform_reporting.h"

// Only a stored 1 counts as consent; 0 or another number reads as refused.
bool PrivacyPolicyBase::hasConsent() { return bf::PlayerPrefs::GetInt(HAS_CONSENT, 1) == 1; }

void PrivacyPolicyBase::setHasConsent(bool value) { bf::PlayerPrefs::SetInt(HAS_CONSENT, value ? 1 : 0); }

// Reads the mark's own active flag. With no mark assigned the answer is false, which both dialogs
// would save as a refusal.
bool PrivacyPolicyBase::MarkShown() const { return PolicyEnabledButton && PolicyEnabledButton->activeSelf(); }

void PrivacyPolicyBase::ShowMark(bool on) {
  if (PolicyEnabledButton) PolicyEnabledButton->SetActive(on);
}

void PrivacyPolicyBase::Start() { OpenPolicyPanel(); }

void PrivacyPolicyBase::OpenPolicyPanel() {
  // The mark is set from the saved answer on each opening, which discards a toggle the menu dialog
  // left unsaved.
  ShowMark(hasConsent());
  if (PolicyPanel) PolicyPanel->SetActive(true);
}

void PrivacyPolicyBase::OpenPrivacyPolicy() {
  // The opener takes web addresses only and runs no shell.
  bf::Application::OpenURL(KivSDK::Settings()->PrivacyPolicyURL);
}

void PrivacyPolicyBase::ToggleReporting(bool value) {
  sdk::PlatformReporting& platform = sdk::PlatformReporting::Current();
  platform.initializeOnStartup = value;
  platform.enabled = value;
  platform.performanceReportingEnabled = value;
  // This flag runs opposite to the others: consent true means tracking is not limited.
  platform.limitUserTracking = !value;
  platform.deviceStatsEnabled = value;
  sdk::AdNetwork::Get().SetHasUserConsent(value);
}

// Turns reporting and ad consent off until AcceptStartPolicy applies the answer; the saved value
// is left alone.
void StartPrivacyPolicy::Awake() { ToggleReporting(false); }

void StartPrivacyPolicy::ToggleConsent(bool value) {
  setHasConsent(value);
  ShowMark(value);
}

void StartPrivacyPolicy::AcceptStartPolicy() {
  bf::PlayerPrefs::SetInt(SavedKeys::START_POLICY_SHOWN, 1);
  setHasConsent(MarkShown());
  if (PolicyPanel) PolicyPanel->SetActive(false);
  // Runs after the save, because it applies the answer read back from the preferences.
  ToggleReporting(hasConsent());
  if (KivEventManager* hub = KivEventManager::Instance.get()) hub->InitializeServices.Raise();
}

void MenuPrivacyPolicy::ToggleConsent(bool value) { ShowMark(value); }

void MenuPrivacyPolicy::CloseMenuPolicy(bool saveSettings) {
  // Only a changed answer is written and announced. With 1 saved and the mark off, 0 is stored,
  // reporting stops and the event is raised; with the mark still on, the panel just closes.
  if (saveSettings && hasConsent() != MarkShown()) {
    setHasConsent(MarkShown());
    ToggleReporting(hasConsent());
    if (KivEventManager* hub = KivEventManager::Instance.get()) hub->ConsentStatusChanged.Raise();
  }
  if (PolicyPanel) PolicyPanel->SetActive(false);
}

namespace {

template <class Dialog>
Dialog* DialogOf(bf::GameObject& control) {
  return control.GetComponentInParent<Dialog>();
}

// The consent toggle is a button over the mark: each press passes the state it switches to.
template <class Dialog>
void FlipConsent(bf::GameObject& control) {
  if (Dialog* dialog = DialogOf<Dialog>(control))
    dialog->ToggleConsent(!(dialog->PolicyEnabledButton && dialog->PolicyEnabledButton->activeSelf()));
}

// The constant exists for its initialiser, which registers the actions during static
// initialisation; its value carries no meaning.
const bool kActions = [] {
  bf::UiActions::Register("StartPrivacyPolicy.ToggleConsent", FlipConsent<StartPrivacyPolicy>);
  bf::UiActions::Register("MenuPrivacyPolicy.ToggleConsent", FlipConsent<MenuPrivacyPolicy>);
  bf::UiActions::Register("StartPrivacyPolicy.AcceptStartPolicy", [](bf::GameObject& control) {
    if (auto* dialog = DialogOf<StartPrivacyPolicy>(control)) dialog->AcceptStartPolicy();
  });
  bf::UiActions::Register("MenuPrivacyPolicy.CloseMenuPolicy", bf::UiArgType::Bool,
                          [](bf::GameObject& control, const bf::UiActionArg& save) {
                            if (auto* dialog = DialogOf<MenuPrivacyPolicy>(control)) dialog->CloseMenuPolicy(save.Bool());
                          });
  bf::UiActions::Register("PrivacyPolicyBase.OpenPrivacyPolicy", [](bf::GameObject& control) {
    if (auto* dialog = DialogOf<PrivacyPolicyBase>(control)) dialog->OpenPrivacyPolicy();
  });
  return true;
}();

}  // namespace

BF_COMPONENT(PrivacyPolicyBase) {
  t.field("PolicyPanel", &PrivacyPolicyBase::PolicyPanel);
  t.field("PolicyEnabledButton", &PrivacyPolicyBase::PolicyEnabledButton);
}
BF_COMPONENT(StartPrivacyPolicy) { t.inherits<PrivacyPolicyBase>(); }
BF_COMPONENT(MenuPrivacyPolicy) { t.inherits<PrivacyPolicyBase>(); }
