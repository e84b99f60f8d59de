#pragma once
// How the in-process ad network behaves: how often each ad type fills, how long initialisation,
// loads and displays take, how often a display fails, how long a full-screen ad runs and whether
// the player watches a rewarded ad to the end. Read from ads.json in the user-data folder and
// changed at run time by the automation driver's "ads" command.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "services/sdk/ad_types.h"

namespace sdk {

enum class RewardedOutcome { Watch, Close };

struct AdNetworkConfig {
  std::array<double, kAdFormatCount> fill{1, 1, 1, 1};  // by AdFormat, 0–1
  double initSeconds = 0.5;
  double loadSeconds = 1.0;
  double displaySeconds = 0.0;  // from a show to the displayed report (the next frame at least)
  double displayFail = 0.0;     // 0–1
  double adSeconds = 5.0;       // length of a full-screen ad
  RewardedOutcome rewarded = RewardedOutcome::Watch;

  double Fill(AdFormat format) const { return fill[static_cast<int>(format)]; }
  // Keys: fill (a number for every type, or an object with banner, interstitial, rewarded,
  // appOpen), initSeconds, loadSeconds, displaySeconds, displayFail, adSeconds, rewarded ("watch"
  // or "close"). Omitted keys keep their value. Returns "" when applied, or one line naming the
  // key and what is wrong, in which case nothing changed.
  std::string Apply(const nlohmann::json& changes);
  nlohmann::json ToJson() const;
};

}  // namespace sdk
