// Copies of unit templates, as a mass battle spawns them: the cost of one Instantiate (the copy
// and its creation and activation hooks) of a soldier, an archer, an orc and a hero, in the
// Desert scene. Copies are destroyed in batches outside the timing, so the scene stays small.
//
//   build/release/bench_instantiate
//   build/release/bench_instantiate --benchmark_filter=Swordsman
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "headless_desert.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

constexpr int kBatch = 500;
constexpr float kFrame = 1.0f / 60.0f;

class DesertScene {
 public:
  DesertScene() {
    bench::OpenHeadlessDesert(engine_);
    engine_->Step(kFrame);
  }
  ~DesertScene() {
    bench::CloseHeadlessDesert(engine_);
  }
  DesertScene(const DesertScene&) = delete;
  DesertScene& operator=(const DesertScene&) = delete;

  bf::PrefabRef Template(const std::string& name) const { return {name, bf::AssetDatabase::Get().FindPrefab(name)}; }
  void Clear(std::vector<bf::Handle<bf::GameObject>>& copies) {
    for (auto& copy : copies)
      if (copy) bf::Destroy(copy.get());
    copies.clear();
    engine_->Step(kFrame);
  }

 private:
  std::optional<bf::Engine> engine_;
};

void Copies(benchmark::State& state, const char* name) {
  DesertScene scene;
  const bf::PrefabRef prefab = scene.Template(name);
  if (!prefab) {
    state.SkipWithError("no such template");
    return;
  }
  std::vector<bf::Handle<bf::GameObject>> copies;
  copies.reserve(kBatch);
  const bf::Quaternion facing = bf::QuaternionFromEuler(bf::Vector3(0, 90, 0));
  int made = 0;
  for (auto _ : state) {
    bf::GameObject* copy = bf::Instantiate(prefab, bf::Vector3(static_cast<float>(made % 40), 0, 0), facing);
    benchmark::DoNotOptimize(copy);
    copies.emplace_back(copy);
    if (++made % kBatch == 0) {
      state.PauseTiming();
      scene.Clear(copies);
      state.ResumeTiming();
    }
  }
  scene.Clear(copies);
  state.SetItemsProcessed(state.iterations());
}

void BM_InstantiateSwordsman(benchmark::State& state) { Copies(state, "Units/Swordsman"); }
void BM_InstantiateBowman(benchmark::State& state) { Copies(state, "Units/Bowman"); }
void BM_InstantiateOrcWarrior(benchmark::State& state) { Copies(state, "Enemies/Orc Warrior"); }
void BM_InstantiatePaladin(benchmark::State& state) { Copies(state, "Heroes/Paladin"); }

BENCHMARK(BM_InstantiateSwordsman)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(BM_InstantiateBowman)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(BM_InstantiateOrcWarrior)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(BM_InstantiatePaladin)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
