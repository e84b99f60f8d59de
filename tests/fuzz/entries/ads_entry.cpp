#include <cstdlib>

#include "fuzz_entries.h"
#include "platform/core/engine.h"
#include "scratch.h"
#include "services/sdk/ad_network.h"

namespace bf::fuzz {

void FeedAdsConfig(std::string_view input) {
  QuietLog();
  const auto file = FreshFolder("ads") / sdk::AdNetwork::kConfigFileName;
  WriteFile(file, input);
  Engine engine;
  sdk::AdNetwork& network = engine.GetOrAddSystem<sdk::AdNetwork>();
  const nlohmann::json before = network.config.ToJson();
  const std::string error = network.LoadConfigFile(file.string());
  // A refused file changes nothing; an accepted one reads back as what it set.
  if (!error.empty() && network.config.ToJson() != before) std::abort();
  if (error.empty()) {
    sdk::AdNetworkConfig again;
    if (!again.Apply(network.config.ToJson()).empty()) std::abort();
  }
}

}  // namespace bf::fuzz
