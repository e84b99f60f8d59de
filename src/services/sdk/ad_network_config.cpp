/*
 * Checks ad settings given as JSON and writes the current ones back in the same form. Apply works
 * on a copy of the configuration, sends each value through a range-checking reader and replaces
 * the original only at the end. The readers return an error text, empty on success, and leave
 * their target alone when they refuse a value. AdFormatName supplies the type names in both
 * directions, so reading and writing agree.
 */
#include "services/sdk/ad_network_config.h"

namespace sdk {

// The names serve as JSON keys in both Apply and ToJson, so changing one changes the settings
// format.
const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "appOpen";
  }
  return "?";
}

namespace {

std::string ReadFraction(const nlohmann::json& j, const std::string& key, double& out) {
  if (!j.is_number()) return key + ": expected a number from 0 to 1";
  const double v = j.get<double>();
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(v >= 0 && v <= 1)) return key + ": expected a number from 0 to 1, got " + j.dump();
  out = v;
  return "";
}

std::string ReadSeconds(const nlohmann::json& j, const std::string& key, double& out) {
  if (!j.is_number()) return key + ": expected seconds (a number)";
  const double v = j.get<double>();
  // A day is far beyond any ad; it also keeps infinities and NaN out.
  if (!(v >= 0 && v <= 86400)) return key + ": expected seconds from 0 to 86400, got " + j.dump();
  out = v;
  return "";
}

}  // namespace

std::string AdNetworkConfig::Apply(const nlohmann::json& changes) {
  if (!changes.is_object()) return "expected an object of ad settings";
  AdNetworkConfig next = *this;  // applied only when every key is good
  // Stops at the first bad key. A valid adSeconds next to a misspelt key is therefore dropped as
  // well, since only the copy has received it.
  for (const auto& [key, value] : changes.items()) {
    std::string error;
    if (key == "fill") {
      if (value.is_object()) {
        // Only the types named here change: {"banner": 0.5} sets the first entry and leaves the
        // other three alone.
        for (const auto& [type, fraction] : value.items()) {
          // The index found is the AdFormat value, which is also the position in the fill array;
          // -1 marks a name that matches no type.
          int index = -1;
          for (int f = 0; f < kAdFormatCount; ++f)
            if (type == AdFormatName(static_cast<AdFormat>(f))) index = f;
          if (index < 0) {
            error = "fill." + type + ": unknown ad type (banner, interstitial, rewarded, appOpen)";
            break;
          }
          error = ReadFraction(fraction, "fill." + type, next.fill[index]);
          if (!error.empty()) break;
        }
      } else {
        // Read into a local first, so a single number such as 0.5 is checked once and then given
        // to all four types.
        double all = 0;
        error = ReadFraction(value, "fill", all);
        if (error.empty()) next.fill.fill(all);
      }
    } else if (key == "initSeconds") {
      error = ReadSeconds(value, key, next.initSeconds);
    } else if (key == "loadSeconds") {
      error = ReadSeconds(value, key, next.loadSeconds);
    } else if (key == "displaySeconds") {
      error = ReadSeconds(value, key, next.displaySeconds);
    } else if (key == "adSeconds") {
      error = ReadSeconds(value, key, next.adSeconds);
    } else if (key == "displayFail") {
      error = ReadFraction(value, key, next.displayFail);
    } else if (key == "rewarded") {
      // A value that is not a string compares unequal to both words and ends in the error below,
      // without a type exception.
      if (value == "watch") next.rewarded = RewardedOutcome::Watch;
      else if (value == "close") next.rewarded = RewardedOutcome::Close;
      else error = "rewarded: expected \"watch\" or \"close\"";
    } else {
      error = key +
              ": unknown ad setting (fill, initSeconds, loadSeconds, displaySeconds, displayFail, adSeconds, "
              "rewarded)";
    }
    if (!error.empty()) return error;
  }
  *this = next;
  return "";
}

// Writes every key that Apply accepts, with fill always as an object by type, so the result can be
// edited and passed back to Apply.
nlohmann::json AdNetworkConfig::ToJson() const {
  nlohmann::json fills = nlohmann::json::object();
  for (int f = 0; f < kAdFormatCount; ++f) fills[AdFormatName(static_cast<AdFormat>(f))] = fill[f];
  return {{"fill", fills},
          {"initSeconds", initSeconds},
          {"loadSeconds", loadSeconds},
          {"displaySeconds", displaySeconds},
          {"displayFail", displayFail},
          {"adSeconds", adSeconds},
          {"rewarded", rewarded == RewardedOutcome::Watch ? "watch" : "close"}};
}

}  // namespace sdk
