// The saved-settings store on disk: committed writes (each one a call the game waits for on the
// main thread) and reads. The time per iteration of a write benchmark is the latency of one
// committed write; items_per_second is the rate.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
 public:
  BenchFolder() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("bf_bench_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
  }
  ~BenchFolder() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

void CommittedWrites(benchmark::State& state, bf::Durability durability) {
  BenchFolder folder;
  bf::SettingsStore store(folder.dir(), durability);
  // A level's worth of keys, rewritten in turn, as the game does with its counters.
  int32_t i = 0;
  for (auto _ : state) {
    store.SetInt("level" + std::to_string(i % 64), i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CommittedWrite(benchmark::State& s) { CommittedWrites(s, bf::Durability::ProcessCrash); }
void BM_CommittedWriteToDisk(benchmark::State& s) { CommittedWrites(s, bf::Durability::PowerLoss); }

void BM_Read(benchmark::State& state) {
  BenchFolder folder;
  bf::SettingsStore store(folder.dir());
  for (int i = 0; i < 64; ++i) store.SetInt("level" + std::to_string(i), i);
  const std::string keys[] = {"level3", "Coins", "level40", "currentLevel"};  // present and absent
  int64_t sum = 0;
  size_t i = 0;
  for (auto _ : state) {
    sum += store.GetInt(keys[i++ % 4]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_OpenExisting(benchmark::State& state) {
  BenchFolder folder;
  {
    bf::SettingsStore store(folder.dir());
    for (int i = 0; i < 64; ++i) store.SetInt("level" + std::to_string(i), i);
  }
  for (auto _ : state) {
    bf::SettingsStore store(folder.dir());
    benchmark::DoNotOptimize(store.GetInt("level1"));
  }
}

BENCHMARK(BM_CommittedWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommittedWriteToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenExisting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
