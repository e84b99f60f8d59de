// The automation driver's view of the service SDKs: "ads" configures the in-process ad network
// and tells what it shows, "analytics" lists the events recorded so far, the state field "ad" is
// the full-screen ad on screen, and the condition "noAd" holds while none is.
#include "app/driver/driver.h"
#include "services/sdk/ad_network.h"
#include "services/sdk/analytics_sdk.h"

namespace {

using bf::driver::Json;

Json AdOnScreen() {
  const sdk::AdNetwork* network = sdk::AdNetwork::Find();
  if (!network || !network->CurrentAd()) return nullptr;
  const auto& ad = *network->CurrentAd();
  return Json{{"type", sdk::AdFormatName(ad.format)},
              {"unit", ad.adUnitId},
              {"displayed", ad.displayed},
              {"secondsLeft", network->SecondsLeft()}};
}

Json AdsCommand(const Json& command, bf::driver::Session&) {
  sdk::AdNetwork& network = sdk::AdNetwork::Get();
  if (command.contains("set")) {
    // The driver's JSON keeps its fields in order, a different type from the settings' plain JSON.
    const std::string error = network.config.Apply(nlohmann::json::parse(command["set"].dump()));
    if (!error.empty()) throw bf::driver::CommandError("ads: " + error);
  }
  Json banners = Json::object();
  for (const auto& [unit, banner] : network.banners())
    banners[unit] = Json{{"loaded", banner.loaded}, {"visible", banner.visible}, {"position", static_cast<int>(banner.position)}};
  return Json{{"settings", Json::parse(network.config.ToJson().dump())},
              {"initialized", network.IsInitialized()},
              {"banners", banners},
              {"ad", AdOnScreen()}};
}

Json AnalyticsCommand(const Json&, bf::driver::Session&) {
  Json events = Json::array();
  for (const auto& event : sdk::AnalyticsService::Get().events()) events.push_back(Json::parse(event.ToJson().dump()));
  return Json{{"events", events}};
}

const bf::driver::CommandRegistration kAds("ads", AdsCommand);
const bf::driver::CommandRegistration kAnalytics("analytics", AnalyticsCommand);
const bf::driver::StateFieldRegistration kAd("ad", AdOnScreen);
const bf::driver::ConditionRegistration kNoAd("noAd", [](const std::string&) { return AdOnScreen().is_null(); });

}  // namespace
