/*
 * Holds the table of fuzz targets and looks entries up in it by exact name.
 */
#include "fuzz_entries.h"

namespace bf::fuzz {

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"asset_file", FeedAssetFile},
      {"asset_folder", FeedAssetFolder},
      {"template", FeedTemplate},
      {"driver", FeedDriverLines},
      {"analytics_report", FeedAnalyticsReport},
      {"ads_config", FeedAdsConfig},
      {"settings_store", FeedSettingsStore},
  };
  // The table is static, so the pointers FindTarget hands out stay valid between calls.
  return targets;
}

const Target* FindTarget(std::string_view name) {
  for (const auto& target : Targets())
    if (name == target.name) return &target;
  // An unknown name gives null, which callers must check.
  return nullptr;
}

}  // namespace bf::fuzz
