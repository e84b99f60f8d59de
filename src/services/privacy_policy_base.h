#pragma once
// The consent dialogs: the start dialog of the first run and the menu dialog. The consent is
// saved as "HAS_CONSENT" and goes at once to the ad network and to the platform's own reporting.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class PrivacyPolicyBase : public bf::Component {
 public:
  static constexpr const char* HAS_CONSENT = "HAS_CONSENT";

  bf::Handle<bf::GameObject> PolicyPanel;
  // The mark of the consent toggle: its active state is the toggle's state.
  bf::Handle<bf::GameObject> PolicyEnabledButton;

  // The saved consent; a missing answer reads as given, so the toggle starts on.
  static bool hasConsent();
  static void setHasConsent(bool value);

  void Start() override;
  void OpenPolicyPanel();
  void OpenPrivacyPolicy();
  void ToggleReporting(bool value);

 protected:
  bool MarkShown() const;
  void ShowMark(bool on);
};

class StartPrivacyPolicy : public PrivacyPolicyBase {
 public:
  void Awake() override;
  void ToggleConsent(bool value);
  void AcceptStartPolicy();
};

class MenuPrivacyPolicy : public PrivacyPolicyBase {
 public:
  void ToggleConsent(bool value);
  void CloseMenuPolicy(bool saveSettings);
};
