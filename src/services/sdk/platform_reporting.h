#pragma once
// The platform's own usage analytics and performance reporting switches. Our engine sends no
// usage data of its own; the switches are kept so the consent dialogs set them as a vendor's
// platform expects, and so the state can be checked.
namespace sdk {

struct PlatformReporting {
  bool initializeOnStartup = true;
  bool enabled = true;
  bool limitUserTracking = false;
  bool deviceStatsEnabled = true;
  bool performanceReportingEnabled = true;

  static PlatformReporting& Current();
};

}  // namespace sdk
