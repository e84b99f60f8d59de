// Raising one event of the hub with 10 subscribed handlers: the cost of every announcement in a
// battle (a spawn, a coin change, a unit's death). Target: under 200 ns per raise.
#include <benchmark/benchmark.h>

#include <vector>

#include "frame/event_manager.h"
#include "platform/core/engine.h"

namespace {

struct Listener : bf::Component {
  long calls = 0;
  int lastAmount = 0;
  void OnAmount(int amount) {
    ++calls;
    lastAmount = amount;
  }
};

constexpr int kHandlers = 10;

// Handlers bound to components, as every manager subscribes: each raise checks its owner lives.
void BM_RaiseBoundHandlers(benchmark::State& state) {
  bf::Engine engine;
  EventManager* hub = engine.CreateGameObject("EventManager")->AddComponent<EventManager>();
  std::vector<Listener*> listeners;
  for (int i = 0; i < kHandlers; ++i) {
    listeners.push_back(engine.CreateGameObject("Listener")->AddComponent<Listener>());
    hub->OnDeductCoins.Subscribe(listeners.back(), &Listener::OnAmount);
  }
  int amount = 0;
  for (auto _ : state) {
    EventManager::Instance->OnDeductCoins.Raise(++amount);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(listeners.front()->calls);
  state.counters["handlers"] = kHandlers;
}

// Free handlers that no component owns.
void BM_RaiseFreeHandlers(benchmark::State& state) {
  Event event;
  long calls = 0;
  for (int i = 0; i < kHandlers; ++i) event.Subscribe([&calls] { ++calls; });
  for (auto _ : state) {
    event.Raise();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(calls);
  state.counters["handlers"] = kHandlers;
}

// Owners destroyed: the raise walks past the skipped handlers.
void BM_RaiseSkippedHandlers(benchmark::State& state) {
  bf::Engine engine;
  Vector3Event event;
  for (int i = 0; i < kHandlers; ++i) {
    auto* listener = engine.CreateGameObject("Cell")->AddComponent<Listener>();
    event.Subscribe(listener, [listener](bf::Vector3) { ++listener->calls; });
    bf::Destroy(&listener->gameObject());
  }
  engine.Step(1 / 60.0f);
  for (auto _ : state) {
    event.Raise({1, 0, 2});
    benchmark::ClobberMemory();
  }
  state.counters["handlers"] = kHandlers;
}

BENCHMARK(BM_RaiseBoundHandlers);
BENCHMARK(BM_RaiseFreeHandlers);
BENCHMARK(BM_RaiseSkippedHandlers);

}  // namespace

BENCHMARK_MAIN();
