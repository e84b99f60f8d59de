// Navigation costs on a flat 300 m field: one frame of the crowd with 100 to 10,000 agents walking
// across it (separation only, and with the agents' default obstacle avoidance), and building the
// mesh, bare and with obstacles.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_obstacle.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_system.h"

namespace {

constexpr float kField = 300.0f;
constexpr float kFrame = 1.0f / 60.0f;

void Field(bf::Engine& engine, float cellSize, int obstacles) {
  auto* ground = engine.CreateGameObject("Ground")->AddComponent<bf::NavMeshSurface>();
  ground->size = {kField, 0, kField};
  ground->cellSize = cellSize;
  for (int i = 0; i < obstacles; ++i) {
    auto* o = engine.CreateGameObject("Rock")->AddComponent<bf::NavMeshObstacle>();
    o->transform().setPosition({-120.0f + static_cast<float>(i % 10) * 25.0f, 0, -120.0f + static_cast<float>(i / 10) * 25.0f});
    o->size = {3, 2, 3};
  }
}

// Agents in a block on the left half, each walking 140 m to the right and back.
void CrowdUpdate(benchmark::State& state, bf::ObstacleAvoidanceType avoidance) {
  bf::Engine engine;
  Field(engine, 0.5f, 0);
  bf::NavigationSystem& nav = bf::NavigationSystem::Get();
  nav.BuildNavMesh();
  const int count = static_cast<int>(state.range(0));
  const int columns = count < 100 ? count : 100;
  std::vector<bf::NavMeshAgent*> agents;
  std::vector<bf::Vector3> starts;
  for (int i = 0; i < count; ++i) {
    const bf::Vector3 at{-145.0f + static_cast<float>(i % columns) * 1.4f, 0, -140.0f + static_cast<float>(i / columns) * 1.4f};
    bf::GameObject* o = engine.CreateGameObject("Knight");
    o->transform().setPosition(at);
    auto* a = o->AddComponent<bf::NavMeshAgent>();
    a->obstacleAvoidanceType = avoidance;
    agents.push_back(a);
    starts.push_back(at);
  }
  bool outward = true;
  auto send = [&] {
    for (int i = 0; i < count; ++i)
      agents[static_cast<size_t>(i)]->SetDestination(starts[static_cast<size_t>(i)] + bf::Vector3(outward ? 140.0f : 0.0f, 0, 0));
    outward = !outward;
  };
  send();
  engine.Step(kFrame);
  long frames = 0;
  for (auto _ : state) {
    nav.Update(kFrame);
    // At 3.5 m/s the walk takes 40 s; turn the army round well before it arrives.
    if (++frames % 1800 == 0) {
      state.PauseTiming();
      send();
      state.ResumeTiming();
    }
  }
  state.counters["agents"] = nav.crowdAgentCount();
  state.counters["per_agent"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CrowdUpdateSeparationOnly(benchmark::State& s) { CrowdUpdate(s, bf::ObstacleAvoidanceType::NoObstacleAvoidance); }
void BM_CrowdUpdateDefaultAvoidance(benchmark::State& s) { CrowdUpdate(s, bf::NavMeshAgent{}.obstacleAvoidanceType); }

BENCHMARK(BM_CrowdUpdateSeparationOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdUpdateDefaultAvoidance)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Building the mesh of the 300 m field; the argument is the cell size in centimetres.
void BM_NavMeshBuild(benchmark::State& state) {
  bf::Engine engine;
  Field(engine, static_cast<float>(state.range(0)) / 100.0f, static_cast<int>(state.range(1)));
  bf::NavigationSystem& nav = bf::NavigationSystem::Get();
  for (auto _ : state) benchmark::DoNotOptimize(nav.BuildNavMesh());
  state.counters["polygons"] = nav.polygonCount();
}

BENCHMARK(BM_NavMeshBuild)->Args({50, 0})->Args({20, 0})->Args({20, 100})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
