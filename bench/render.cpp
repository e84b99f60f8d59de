// A battlefield with 100 or 1,000 five-part units under the sun, drawn off-screen at 1280 × 720:
// the frame's cost and its draw calls, which batching keeps flat as the armies grow.
#include <benchmark/benchmark.h>

#include "five_part_unit.h"

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace {

void BuildBattlefield(int units) {
  bf::GameObject* camera = bf::CreateGameObject("Main Camera");
  camera->transform().setPosition({0, 30, -45});
  camera->transform().LookAt({0, 0, 0});
  camera->AddComponent<bf::Camera>();
  bf::GameObject* sun = bf::CreateGameObject("Sun");
  sun->transform().setEulerAngles({50, -30, 0});
  sun->AddComponent<bf::DirectionalLight>();
  bf::GameObject* ground = bf::CreateGameObject("Ground");
  ground->transform().setLocalScale({10, 1, 10});
  auto* g = ground->AddComponent<bf::MeshRenderer>();
  g->mesh = "plane";
  g->material.color = {0.78f, 0.66f, 0.42f, 1};
  g->material.texture = "noise";
  for (int i = 0; i < units; ++i) {
    const bool enemy = i % 2 == 1;
    const int rank = i / 2;
    bench::AddFivePartUnit({(rank % 40) * 1.4f - 28.0f, 0, (enemy ? 4.0f : -4.0f) + (enemy ? 1 : -1) * (rank / 40) * 1.4f},
            enemy ? bf::Color{0.85f, 0.2f, 0.15f, 1} : bf::Color{0.2f, 0.4f, 0.9f, 1});
  }
}

void BM_RenderFrame(benchmark::State& state) {
  bf::Screen::SetSize(1280, 720);
  bf::Engine engine;
  BuildBattlefield(static_cast<int>(state.range(0)));
  bf::RenderSystem& render = bf::RenderSystem::Get();
  if (!render.available()) {
    state.SkipWithError(("no OpenGL ES: " + render.unavailableReason()).c_str());
    return;
  }
  bf::RgbaImage frame;
  render.ReadFrame(frame);  // warm-up: shaders, meshes and textures go to the GPU once
  // Reading the picture back waits for the GPU, so each iteration is a whole frame's work.
  for (auto _ : state) render.ReadFrame(frame);
  const bf::RenderStats& stats = render.stats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_RenderFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone: finding every renderer and sorting it into batches.
void BM_CollectBatches(benchmark::State& state) {
  bf::Engine engine;
  BuildBattlefield(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bf::DrawList list;
    list.CollectScene();
    benchmark::DoNotOptimize(list.opaque.data());
  }
}
BENCHMARK(BM_CollectBatches)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
