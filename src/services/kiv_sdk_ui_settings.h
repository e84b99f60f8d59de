#pragma once
// The look of the splash screen and the privacy dialog: a data asset ("KivSDK/Kiv SDK UI Setting").
//
// A picture and a colour that style the same widget work as a pair: a set picture is shown tinted
// white and the colour is ignored; with no picture the widget keeps its template's picture and
// takes the colour. Text colours always apply; a font only when set. Fonts are font names,
// empty when not set.
#include <string>

#include "platform/assets/registry.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

class KivSDKUISettings : public bf::DataAsset {
 public:
  bf::SpriteRef PrivacyDialogBGSprite;
  bf::Color PrivacyDialogBGColor{0.854902f, 0.647059f, 0.125490f, 1};
  bf::Color PrivacyTextColor{0, 0, 0, 1};
  bf::SpriteRef PrivacyAcceptButtonSprite;
  bf::Color PrivacyAcceptButtonColor{0.266007f, 0.749019f, 0.343009f, 1};
  bf::Color PrivacyAcceptButtonTextColor{0.877358f, 0.877358f, 0.877358f, 1};
  bf::Color PrivacyLinkButtonTextColor{0, 0.167749f, 0.749020f, 1};
  bf::SpriteRef PrivacyCloseButtonSprite;
  bf::Color PrivacyCloseButtonColor{1, 1, 1, 1};
  std::string PrivacyFont;

  bf::SpriteRef SplashScreenBGSprite;
  bf::Color SplashScreenBGColor{1, 1, 1, 1};
  bf::SpriteRef SplashScreenGameLogo;
  bf::SpriteRef SplashProgressBarBGSprite;
  bf::Color SplashProgressBarBGColor{0, 0, 0, 1};
  bf::SpriteRef SplashProgressBarFillSprite;
  bf::Color SplashProgressBarFillColor{0, 0.359648f, 0.749020f, 1};
  bf::Color SplashProgressBarTextColor{1, 1, 1, 1};
  std::string SplashFont;
};
