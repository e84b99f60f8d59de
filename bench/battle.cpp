// Whole battles of the shipped catalogue, headless, through the same path as `bannerfield
// simulate`: the first level with a handful of troops, and the last level (an 8 × 8 army) against
// a full 6 × 6 grid and the hero. Reports battle frames per second of machine time.
#include <benchmark/benchmark.h>

#include "app/simulate.h"
#include "platform/core/log.h"

namespace {

simulate::Options SmallBattle() {
  simulate::Options o;
  o.level = 0;
  o.placements = {{2, 0, 0}, {1, 0, 1}, {0, 1, 0}};
  o.unlockAll = true;  // the knight and the bowman unlock later in the ladder
  o.assets = BF_SOURCE_ASSETS_DIR;
  return o;
}

simulate::Options LargestBattle() {
  simulate::Options o;
  o.level = 29;
  const int kinds[] = {2, 1, 0, 4, 3};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) o.placements.push_back({kinds[(i * 6 + j) % 5], i, j});
  o.heroCell = 0;
  o.assets = BF_SOURCE_ASSETS_DIR;
  return o;
}

void RunBattles(benchmark::State& state, const simulate::Options& options) {
  bf::Debug::SetEcho(false);
  long frames = 0;
  simulate::Result result;
  for (auto _ : state) {
    std::string error;
    if (!simulate::Run(options, result, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    frames += result.frames;
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames_per_battle"] = static_cast<double>(result.frames);
  state.counters["units"] = static_cast<double>(result.placed + result.enemiesKilled + result.enemiesLeft);
}

void BM_BattleFirstLevel(benchmark::State& state) { RunBattles(state, SmallBattle()); }
void BM_BattleLastLevelFullGrid(benchmark::State& state) { RunBattles(state, LargestBattle()); }

BENCHMARK(BM_BattleFirstLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleLastLevelFullGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
