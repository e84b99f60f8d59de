// Mass battles: the cost of one simulated frame on one core (processor time of the battle's
// thread) with 1,000 to 20,000 units, half a side each, while the armies march toward each other
// and once their fronts are locked in melee; how long spawning and the first frame take; the
// process's peak memory. At the end the cost exponent from 1,000 to 20,000 units is printed (1.0
// is linear, 2.0 quadratic). Beside them, the nearest-target search of 10,000 units by a full scan and through the grid.
//
//   build/release/bench_mass --benchmark_filter='March|Melee'
//   build/release/bench_mass --benchmark_filter=TargetSearch
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "battle/states/unit_grid.h"
#include "mass_battle.h"

namespace {

constexpr int kTimedFrames = 30;
// Open ground between the blocks: marching lasts well past the timed frames; in melee the fronts
// meet within the first second.
constexpr float kMarchGap = 60.0f;
constexpr float kMeleeGap = 2.0f;
constexpr int kFramesToContact = 90;

// Milliseconds per frame by phase and unit count, for the exponent printed at the end.
std::map<std::string, std::map<int, double>> frameMs;

void Report(benchmark::State& state, const bench::MassBattle& battle, const char* phase, double totalMs) {
  const int units = static_cast<int>(state.range(0));
  const double perFrame = totalMs / kTimedFrames;
  frameMs[phase][units] = perFrame;
  state.counters["units"] = units;
  state.counters["frameMs"] = perFrame;
  state.counters["spawnMs"] = battle.spawnMs;
  state.counters["firstFrameMs"] = battle.firstFrameMs;
  state.counters["peakMB"] = bench::MassBattle::PeakMegabytes();
}

void RunPhase(benchmark::State& state, const char* phase, float gap, int framesBefore) {
  bench::MassBattle battle(static_cast<int>(state.range(0)), gap);
  for (int i = 0; i < framesBefore && !battle.Over(); ++i) battle.Step();
  double totalMs = 0;
  for (auto _ : state) {
    const double begin = bench::MassBattle::CpuMs();
    battle.Step();
    totalMs += bench::MassBattle::CpuMs() - begin;
  }
  Report(state, battle, phase, totalMs);
}

void BM_MassMarch(benchmark::State& state) { RunPhase(state, "march", kMarchGap, 0); }
void BM_MassMelee(benchmark::State& state) { RunPhase(state, "melee", kMeleeGap, kFramesToContact); }

BENCHMARK(BM_MassMarch)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(20000)->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MassMelee)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(20000)->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

// The first frame's target search of a 10,000-unit battle: every unit of one army looks for
// the nearest of the other 5,000, by scanning the list or through its grid. The grid is built
// again before every round (as after a frame in which units moved), and both must name the same
// targets.
class TargetSearch {
 public:
  explicit TargetSearch(int units) {
    const int perSide = units / 2;
    const int columns = static_cast<int>(std::ceil(std::sqrt(perSide)));
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < perSide; ++k) {
        const float depth = 1.0f + static_cast<float>(k / columns) * bench::MassBattle::kSpacing;
        const float z = static_cast<float>(k % columns) * bench::MassBattle::kSpacing;
        bf::GameObject* unit = engine_.CreateGameObject("unit");
        unit->transform().setPosition(bf::Vector3(side == 1 ? depth : -depth, 0, z));
        (side == 1 ? enemies : players).emplace_back(unit);
      }
    }
  }
  template <class Search>
  std::vector<bf::GameObject*> Round(Search search) {
    enemies.front()->transform().setPosition(enemies.front()->transform().position());
    std::vector<bf::GameObject*> found;
    found.reserve(players.size());
    for (const auto& unit : players) found.push_back(search(enemies, unit->transform().position(), 0.1f));
    return found;
  }
  UnitList players, enemies;

 private:
  bf::Engine engine_;
};

void BM_TargetSearchScan(benchmark::State& state) {
  TargetSearch world(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(world.Round(NearestUnitByScan));
  state.counters["searches"] = benchmark::Counter(static_cast<double>(world.players.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TargetSearchGrid(benchmark::State& state) {
  TargetSearch world(static_cast<int>(state.range(0)));
  if (world.Round(NearestUnit) != world.Round(NearestUnitByScan)) {
    state.SkipWithError("the grid chose other targets than the scan");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(world.Round(NearestUnit));
  state.counters["searches"] = benchmark::Counter(static_cast<double>(world.players.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_TargetSearchScan)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TargetSearchGrid)->Arg(10000)->Unit(benchmark::kMillisecond);

void PrintExponents() {
  for (const auto& [phase, byUnits] : frameMs) {
    auto small = byUnits.find(1000), large = byUnits.find(20000);
    if (small == byUnits.end() || large == byUnits.end() || small->second <= 0) continue;
    const double exponent = std::log(large->second / small->second) / std::log(20.0);
    std::printf("cost exponent %s 1,000 -> 20,000 units: %.2f (%.2f ms -> %.2f ms a frame)\n", phase.c_str(),
                exponent, small->second, large->second);
  }
  std::printf("peak memory of the run: %.0f MB\n", bench::MassBattle::PeakMegabytes());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintExponents();
  return 0;
}
