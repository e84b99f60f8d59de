// Taking a projectile from a pool and giving it back while many others are still in flight: the
// cost a shot pays for its arrow or cannon ball. It should not grow with the copies in use.
#include <benchmark/benchmark.h>

#include <vector>

#include "frame/object_pools_manager.h"
#include "platform/assets/prefab.h"
#include "platform/core/engine.h"

namespace {

void BM_TakeAndReturnWithCopiesInFlight(benchmark::State& state) {
  bf::Engine engine;
  const bf::PrefabRef arrow{"Arrow", bf::Prefab::FromCode("Arrow", [](bf::GameObject&) {})};
  auto* manager = engine.CreateGameObject("Pools")->AddComponent<ObjectPoolsManager>();
  const auto inFlight = static_cast<size_t>(state.range(0));
  manager->CreatePoolForObject("Arrows", arrow, static_cast<int>(inFlight) + 1);
  std::vector<bf::GameObject*> flying;
  for (size_t i = 0; i < inFlight; ++i) flying.push_back(manager->NextFree("Arrows"));
  for (auto _ : state) {
    bf::GameObject* shot = manager->NextFree("Arrows");
    manager->ReleaseObject("Arrows", shot);
    benchmark::DoNotOptimize(shot);
  }
  state.counters["inFlight"] = static_cast<double>(inFlight);
}
BENCHMARK(BM_TakeAndReturnWithCopiesInFlight)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
