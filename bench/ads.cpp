// The ad network's frame hook with many notifications waiting (a session queues a few at most;
// a thousand is far beyond), and one whole rewarded cycle through the network.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "services/sdk/ad_network.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FrameHookWithPendingLoads(benchmark::State& state) {
  bf::Engine engine;
  sdk::AdNetwork& network = sdk::AdNetwork::Get();
  network.config.initSeconds = 0;
  network.config.loadSeconds = 3600;  // the loads stay pending
  network.InitializeSdk();
  engine.Step(kFrame);
  engine.Step(kFrame);
  for (int i = 0; i < state.range(0); ++i) network.LoadInterstitial("unit-" + std::to_string(i));
  for (auto _ : state) network.Update(kFrame);
  state.SetLabel(std::to_string(state.range(0)) + " pending");
}
BENCHMARK(BM_FrameHookWithPendingLoads)->Arg(10)->Arg(1000);

// One rewarded ad through the network: loaded, shown, rewarded, hidden, with zero latencies, so
// the figure is the frames and notifications of a cycle.
void BM_RewardedCycle(benchmark::State& state) {
  bf::Engine engine;
  sdk::AdNetwork& network = sdk::AdNetwork::Get();
  network.config.initSeconds = 0;
  network.config.loadSeconds = 0;
  network.config.adSeconds = 0;
  network.InitializeSdk();
  engine.Step(kFrame);
  engine.Step(kFrame);
  long rewards = 0, hidden = 0;
  network.Rewarded.OnAdReceivedRewardEvent.Subscribe([&](std::string, sdk::Reward, sdk::AdInfo) { ++rewards; });
  network.Rewarded.OnAdHiddenEvent.Subscribe([&](std::string, sdk::AdInfo) { ++hidden; });
  for (auto _ : state) {
    network.LoadRewardedAd("rewarded");
    while (!network.IsRewardedAdReady("rewarded")) engine.Step(kFrame);
    const long before = hidden;
    network.ShowRewardedAd("rewarded");
    while (hidden == before) engine.Step(kFrame);
  }
  state.counters["rewards"] = static_cast<double>(rewards);
}
BENCHMARK(BM_RewardedCycle);

}  // namespace

BENCHMARK_MAIN();
