#pragma once
// The widgets of a privacy dialog template, for the spawner to style. A template may lack the
// close button.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class KivPrivacyDialogData : public bf::Component {
 public:
  bf::Handle<bf::Image> Background;
  bf::Handle<bf::Image> AcceptButton;
  bf::Handle<bf::Text> AcceptButtonText;
  bf::Handle<bf::Text> LinkButtonText;
  bf::Handle<bf::Text> TitleText;
  bf::Handle<bf::Text> BodyText;
  bf::Handle<bf::Image> CloseButton;
};
