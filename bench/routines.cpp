// 10,000 live routines stepped per frame: the cost of the routine scheduler in a big battle.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

struct Looper : bf::Component {
  long resumes = 0;
  bf::Routine EveryFrame() {
    // The loop never ends, so each routine stays live while the steps are timed.
    for (;;) {
      co_await bf::NextFrame{};
      ++resumes;
    }
  }
  bf::Routine ShortWaits() {
    for (;;) {
      // 0.05 s is about three frames of 1/60 s, so a routine sits waiting through most steps.
      co_await bf::WaitForSeconds{0.05f};
      ++resumes;
    }
  }
};

void SteppingRoutines(benchmark::State& state, bool waitsForSeconds) {
  bf::Engine engine;
  const int count = static_cast<int>(state.range(0));
  std::vector<Looper*> loopers;
  // One Looper for every ten routines: 10,000 routines are dealt out over 1,000 components. The
  // count must be at least 10, or the list is empty and the modulo below divides by zero.
  for (int i = 0; i < count / 10; ++i) loopers.push_back(engine.CreateGameObject("unit")->AddComponent<Looper>());
  for (int i = 0; i < count; ++i) {
    Looper* l = loopers[static_cast<size_t>(i) % loopers.size()];
    l->StartCoroutine(waitsForSeconds ? l->ShortWaits() : l->EveryFrame());
  }
  engine.Step(1 / 60.0f);
  for (auto _ : state) engine.Step(1 / 60.0f);
  state.counters["routines"] = static_cast<double>(engine.routines().liveCount());
  // The inverted rate is elapsed time / (count × iterations): a 100 µs step with 10,000 routines
  // comes out as 10 ns each.
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RoutinesEveryFrame(benchmark::State& s) { SteppingRoutines(s, false); }
void BM_RoutinesShortWaits(benchmark::State& s) { SteppingRoutines(s, true); }

BENCHMARK(BM_RoutinesEveryFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesShortWaits)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
