#pragma once
// The run-long hub of the service events. The root, ads, analytics, consent, the splash screen
// and the main menu reach one another through it without holding references to each other.
// Handlers subscribe in their start-up hooks; a raise calls them at once, in subscription order,
// skipping those whose component has since been destroyed.
#include "frame/events.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class KivEventManager : public bf::Component {
 public:
  // Keep-first: a later copy lives on unregistered.
  static inline bf::Handle<KivEventManager> Instance;

  Event InitializeServices;
  Event AdSdkLoaded;
  Event AnalyticsLoaded;
  Event AllSDKsLoaded;
  Event ConsentStatusChanged;
  Event OpenPrivacyPolicy;
  FloatEvent ShowSplashScreenForInterval;  // seconds
  Event ShowSplashScreenAtStart;

  void Awake() override;
};
