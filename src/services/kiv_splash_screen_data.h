#pragma once
// The widgets of a splash template, for the splash manager to style and drive.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class KivSplashScreenData : public bf::Component {
 public:
  bf::Handle<bf::Slider> LoadingBar;
  bf::Handle<bf::Image> ProgressFillBar;
  bf::Handle<bf::Image> ProgressBGBar;
  bf::Handle<bf::Text> ProgressBarText;
  bf::Handle<bf::Image> Background;
  bf::Handle<bf::Image> Logo;
};
