/*
 * Keeps one process-wide set of switches, built on first use.
 */
#include "services/sdk/platform_reporting.h"

namespace sdk {

PlatformReporting& PlatformReporting::Current() {
  static PlatformReporting switches;
  return switches;
}

}  // namespace sdk
