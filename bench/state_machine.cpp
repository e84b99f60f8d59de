// One tick of a unit's state machine with 7 transitions (2 from any state, 5 of the current
// state's class): the per-frame cost of every unit on the field. Target: under 50 ns per tick.
#include "battle/state_machine.h"

#include <benchmark/benchmark.h>

namespace {

struct CountingState : IState {
  long ticks = 0, entries = 0;
  void Tick() override { ++ticks; }
  void OnEnter() override { ++entries; }
  void OnExit() override {}
};
struct Idle : CountingState {};
struct Chase : CountingState {};
struct Attack : CountingState {};
struct Dead : CountingState {};
struct Won : CountingState {};

// The conditions read a unit's fields, as the real ones do.
struct Unit {
  bool dead = false, battleOver = false, targetSeen = false, inRange = false, targetLost = false;
  bool started = false, stuck = false;
};

struct Machine {
  Idle idle;
  Chase chase;
  Attack attack;
  Dead dead;
  Won won;
  StateMachine machine;
  Unit unit;

  Machine() {
    machine.AddAnyTransition(&dead, [this] { return unit.dead; });
    machine.AddAnyTransition(&won, [this] { return unit.battleOver; });
    machine.AddTransition(&idle, &chase, [this] { return unit.started && unit.targetSeen; });
    machine.AddTransition(&idle, &attack, [this] { return unit.inRange; });
    machine.AddTransition(&idle, &won, [this] { return unit.targetLost; });
    machine.AddTransition(&idle, &dead, [this] { return unit.stuck; });
    machine.AddTransition(&idle, &chase, [this] { return unit.started && unit.stuck; });
    machine.AddTransition(&chase, &idle, [this] { return !unit.targetSeen; });
    machine.AddTransition(&attack, &idle, [this] { return !unit.inRange; });
    machine.SetState(&idle);
  }
};

// No condition holds: all 7 are asked, then the state ticks. The usual frame.
void BM_TickSevenTransitionsNoneTaken(benchmark::State& state) {
  Machine m;
  for (auto _ : state) {
    m.machine.Tick();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(m.idle.ticks);
}

// A transition is taken every tick: exit, entry and the new state's tick.
void BM_TickChangingStateEveryFrame(benchmark::State& state) {
  Machine m;
  for (auto _ : state) {
    m.unit.started = true;
    m.unit.targetSeen = !m.unit.targetSeen;
    m.machine.Tick();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(m.chase.entries);
}

BENCHMARK(BM_TickSevenTransitionsNoneTaken);
BENCHMARK(BM_TickChangingStateEveryFrame);

}  // namespace

BENCHMARK_MAIN();
