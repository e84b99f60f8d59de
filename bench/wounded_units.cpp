// The price of the life bars: a whole frame of the Desert battle scene at 1280 × 720 with 200 or
// 2,000 real orc warriors standing in ranks, unhurt (no bar exists) or every one wounded (every
// bar shown, turned to the camera and sized each frame). Compare the two rows of one size.
#include <benchmark/benchmark.h>

#include <vector>

#include "desert_run.h"

#include "battle/character.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"

namespace {

void BM_WoundedUnits(benchmark::State& state) {
  bench::DesertRun run(state, "wounded", true);
  if (!run) return;
  bf::RenderSystem& render = bf::RenderSystem::Get();
  const bf::PrefabRef orc{"Enemies/Orc Warrior", bf::AssetDatabase::Get().FindPrefab("Enemies/Orc Warrior")};
  const int units = static_cast<int>(state.range(0));
  std::vector<Character*> army;
  for (int i = 0; i < units; ++i) {
    const bf::Vector3 at{-6.0f - static_cast<float>(i / 40) * 1.4f, 7.9f, static_cast<float>(i % 40) * 1.4f - 28.0f};
    if (bf::GameObject* o = bf::Instantiate(orc, at, bf::Quaternion(1, 0, 0, 0))) army.push_back(o->GetComponent<Character>());
  }
  for (int i = 0; i < 10; ++i) run->StepFrame();  // start-up hooks, and the first frames' uploads
  if (state.range(1) == 1)
    for (Character* c : army) c->lives *= 0.5f;  // wounded but alive: every bar is up
  bf::RgbaImage frame;
  for (int i = 0; i < 10; ++i) run->StepFrame();
  render.ReadFrame(frame);
  for (auto _ : state) {
    run->StepFrame();
    render.ReadFrame(frame);
  }
  state.counters["drawCalls"] = render.stats().drawCalls;
  state.counters["instances"] = render.stats().instances;
}
BENCHMARK(BM_WoundedUnits)->ArgsProduct({{200, 2000}, {0, 1}})->ArgNames({"units", "wounded"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
