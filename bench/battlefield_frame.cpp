// The whole frame of the battle scene at 1280 × 720: the engine's frame (every hook, physics,
// the interface) and the drawing, read back so each iteration waits for the GPU. The Desert
// battlefield alone, then with 200 and 2,000 animated units standing on it; draw calls and
// instances per frame show what batching keeps flat as the armies grow. The second argument
// picks the off-screen frame of headless runs (0) or a real window (1, needs an X display:
// run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "desert_run.h"
#include "five_part_unit.h"

#include "platform/core/time.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace {

// Stands in for a walk cycle: the body bobs, the weapon swings, the whole unit turns a little.
class MarchInPlace : public bf::Component {
 public:
  float phase = 0;
  bf::Transform* body = nullptr;
  bf::Transform* weapon = nullptr;
  void Update() override {
    phase += bf::Time::deltaTime() * 6.0f;
    body->setLocalPosition({0, 0.75f + 0.06f * std::sin(phase), 0});
    weapon->setLocalEulerAngles({40.0f * std::sin(phase), 0, 0});
    transform().setLocalEulerAngles({0, 90.0f + 10.0f * std::sin(phase * 0.25f), 0});
  }
};

void AddUnit(const bf::Vector3& position, const bf::Color& team, float phase) {
  const bench::FivePartUnit unit = bench::AddFivePartUnit(position, team);
  auto* march = unit.root->AddComponent<MarchInPlace>();
  march->phase = phase;
  march->body = unit.parts[0];
  march->weapon = unit.parts[3];
}

// Two armies facing each other across the middle of the desert, in ranks of 40.
void AddArmies(int units) {
  constexpr float kGroundTop = 7.9f;
  for (int i = 0; i < units; ++i) {
    const bool enemy = i % 2 == 1;
    const int rank = i / 2;
    const float x = (enemy ? -6.0f : 6.0f) + (enemy ? -1.0f : 1.0f) * static_cast<float>(rank / 40) * 1.4f;
    const float z = static_cast<float>(rank % 40) * 1.4f - 28.0f;
    AddUnit({x, kGroundTop, z}, enemy ? bf::Color{0.85f, 0.2f, 0.15f, 1} : bf::Color{0.2f, 0.4f, 0.9f, 1},
            static_cast<float>(i) * 0.37f);
  }
}

void BM_BattlefieldFrame(benchmark::State& state) {
  const bool windowed = state.range(1) == 1;
  if (windowed && !std::getenv("DISPLAY")) {
    state.SkipWithError("no X display for a window: run under xvfb-run");
    return;
  }
  bench::DesertRun run(state, "battlefield", !windowed);
  if (!run) return;
  bf::RenderSystem& render = bf::RenderSystem::Get();
  AddArmies(static_cast<int>(state.range(0)));
  bf::RgbaImage frame;
  for (int i = 0; i < 10; ++i) run->StepFrame();  // start-up hooks, and the first frames' uploads
  render.ReadFrame(frame);
  for (auto _ : state) {
    run->StepFrame();
    render.ReadFrame(frame);
  }
  const bf::RenderStats& stats = render.stats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["meshBatches"] = stats.meshBatches;
  state.counters["instances"] = stats.instances;
}
BENCHMARK(BM_BattlefieldFrame)->ArgsProduct({{0, 200, 2000}, {0, 1}})->ArgNames({"units", "window"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
