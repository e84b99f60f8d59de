// Whole battles of the shipped catalogue, headless, through the same path as `bannerfield
// simulate`: the first level with a handful of troops, and the largest level (the last of those
// with the most orcs) against a full 6 × 6 grid and the hero. Reports battle frames per second of
// machine time; 60 of them are one second of play.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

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

// The catalogue's level with the most orcs; the later of two as large.
int LargestLevel() {
  std::ifstream file(std::string(BF_SOURCE_ASSETS_DIR) + "/resources/Level data.json");
  const nlohmann::json catalogue = nlohmann::json::parse(file, nullptr, false);
  if (!catalogue.is_object() || !catalogue.contains("levels")) return 0;
  int largest = 0;
  size_t most = 0;
  for (size_t i = 0; i < catalogue["levels"].size(); ++i) {
    const size_t orcs = catalogue["levels"][i].value("units", nlohmann::json::array()).size();
    if (orcs >= most) {
      most = orcs;
      largest = static_cast<int>(i);
    }
  }
  return largest;
}

simulate::Options LargestBattle() {
  simulate::Options o;
  o.level = LargestLevel();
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
  state.counters["level"] = options.level;
  state.counters["units"] = static_cast<double>(result.placed + result.enemiesKilled + result.enemiesLeft);
}

void BM_BattleFirstLevel(benchmark::State& state) { RunBattles(state, SmallBattle()); }
void BM_BattleLargestLevelFullGrid(benchmark::State& state) { RunBattles(state, LargestBattle()); }

BENCHMARK(BM_BattleFirstLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleLargestLevelFullGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
