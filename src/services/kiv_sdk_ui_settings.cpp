/*
 * Registers the look of the privacy dialog and the splash under their asset field names. No check
 * is attached, so this code reports nothing for an unset picture or font.
 */
#include "services/kiv_sdk_ui_settings.h"

BF_ASSET(KivSDKUISettings) {
  t.field("PrivacyDialogBGSprite", &KivSDKUISettings::PrivacyDialogBGSprite);
  t.field("PrivacyDialogBGColor", &KivSDKUISettings::PrivacyDialogBGColor);
  t.field("PrivacyTextColor", &KivSDKUISettings::PrivacyTextColor);
  t.field("PrivacyAcceptButtonSprite", &KivSDKUISettings::PrivacyAcceptButtonSprite);
  t.field("PrivacyAcceptButtonColor", &KivSDKUISettings::PrivacyAcceptButtonColor);
  t.field("PrivacyAcceptButtonTextColor", &KivSDKUISettings::PrivacyAcceptButtonTextColor);
  t.field("PrivacyLinkButtonTextColor", &KivSDKUISettings::PrivacyLinkButtonTextColor);
  t.field("PrivacyCloseButtonSprite", &KivSDKUISettings::PrivacyCloseButtonSprite);
  t.field("PrivacyCloseButtonColor", &KivSDKUISettings::PrivacyCloseButtonColor);
  // One font serves all four texts of the privacy dialog: both button labels, the title and the
  // body.
  t.field("PrivacyFont", &KivSDKUISettings::PrivacyFont);
  t.field("SplashScreenBGSprite", &KivSDKUISettings::SplashScreenBGSprite);
  t.field("SplashScreenBGColor", &KivSDKUISettings::SplashScreenBGColor);
  // The logo has no colour to pair with: when this is unset, the splash manager hides the logo
  // widget instead of tinting it.
  t.field("SplashScreenGameLogo", &KivSDKUISettings::SplashScreenGameLogo);
  t.field("SplashProgressBarBGSprite", &KivSDKUISettings::SplashProgressBarBGSprite);
  t.field("SplashProgressBarBGColor", &KivSDKUISettings::SplashProgressBarBGColor);
  t.field("SplashProgressBarFillSprite", &KivSDKUISettings::SplashProgressBarFillSprite);
  t.field("SplashProgressBarFillColor", &KivSDKUISettings::SplashProgressBarFillColor);
  t.field("SplashProgressBarTextColor", &KivSDKUISettings::SplashProgressBarTextColor);
  t.field("SplashFont", &KivSDKUISettings::SplashFont);
}
