// What drawing a mass battle costs the CPU, apart from the rasteriser: the Desert battle of
// bench_mass (orc warriors against swordsmen, every fifth an archer) with 2,000 to 20,000 units,
// seen through the scene's camera on a 1080 × 1920 portrait screen with the sun's shadows.
//
// - DrawLists: building what the frame draws on the CPU alone, no GL call: gathering the
//   renderers into batches, then for each camera the shadow casters and the batches that the
//   view sees (culling, the cheaper look of far units, the instance data laid out for upload).
// - DrawFrame: the whole draw (the above, the instance upload and the draw calls) on the main
//   thread, in its processor time: llvmpipe rasterises on threads of its own, whose time is not
//   counted; wallMs is the elapsed time of the draw, the picture read back to wait for it.
//
//   build/release/bench_mass_draw
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "mass_battle.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"
#include "platform/render/view_cull.h"

namespace {

constexpr float kMarchGap = 60.0f;
constexpr int kFramesBefore = 20;  // the blocks on the move, every unit posed

// The screen belongs to the battle's engine, so it is sized once that engine stands.
void Warm(bench::MassBattle& battle) {
  bf::Screen::SetSize(1080, 1920);
  for (int i = 0; i < kFramesBefore; ++i) battle.Step();
}

void BM_DrawLists(benchmark::State& state) {
  bench::MassBattle battle(static_cast<int>(state.range(0)), kMarchGap);
  Warm(battle);
  const bf::LightSetup light = bf::LightSetup::From(bf::DirectionalLight::main());
  const float aspect = static_cast<float>(bf::Screen::width()) / static_cast<float>(bf::Screen::height());
  bf::DrawList list;
  bf::PreparedView prepared;
  double totalMs = 0;
  size_t instances = 0;
  for (auto _ : state) {
    const double begin = bench::MassBattle::CpuMs();
    list.Clear();
    std::vector<bf::ViewSetup> views;
    for (const bf::Camera* camera : bf::Camera::allInDrawOrder()) views.push_back(bf::ViewSetup::FromCamera(*camera, aspect));
    list.CollectScene(bf::VisibleRegion::Of(views, light));
    instances = 0;
    for (const bf::ViewSetup& view : views) {
      bf::PrepareView(list, view, light, prepared);
      instances += prepared.opaque.models.size() + prepared.transparent.models.size();
    }
    totalMs += bench::MassBattle::CpuMs() - begin;
  }
  state.counters["units"] = static_cast<double>(state.range(0));
  state.counters["listMs"] = totalMs / static_cast<double>(state.iterations());
  state.counters["instances"] = static_cast<double>(instances);
}

void BM_DrawFrame(benchmark::State& state) {
  bench::MassBattle battle(static_cast<int>(state.range(0)), kMarchGap);
  Warm(battle);
  bf::RenderSystem& render = bf::RenderSystem::Get();
  if (!render.available()) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  bf::RgbaImage picture;
  render.ReadFrame(picture);  // the meshes' first upload
  double cpuMs = 0, wallMs = 0;
  for (auto _ : state) {
    const auto wallBegin = std::chrono::steady_clock::now();
    const double begin = bench::MassBattle::CpuMs();
    render.DrawFrame();
    cpuMs += bench::MassBattle::CpuMs() - begin;
    render.ReadFrame(picture);
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBegin).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["units"] = static_cast<double>(state.range(0));
  state.counters["mainThreadMs"] = cpuMs / n;
  state.counters["wallMs"] = wallMs / n;
  state.counters["drawCalls"] = render.stats().drawCalls;
  state.counters["instances"] = render.stats().instances;
}

BENCHMARK(BM_DrawLists)->Arg(2000)->Arg(10000)->Arg(20000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrame)->Arg(2000)->Arg(10000)->Arg(20000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
