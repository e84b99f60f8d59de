#pragma once
// The Desert battle scene at 1280 × 720 with the renderer, for the drawing benchmarks: a run on a
// fresh data folder that goes away with it. Empty, with the benchmark skipped and the reason
// given, when the game cannot start or no OpenGL ES context can be had.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/launch.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"

namespace bench {

class DesertRun {
 public:
  DesertRun(benchmark::State& state, const std::string& name, bool headless)
      : data_(std::filesystem::temp_directory_path() / ("bf_bench_" + name + "_" + std::to_string(::getpid()))) {
    bf::Debug::SetEcho(false);
    bf::app::GameOptions options;
    options.assets = BF_SOURCE_ASSETS_DIR;
    options.dataDir = data_;
    options.headless = headless;
    options.sizeGiven = true;
    options.width = 1280;
    options.height = 720;
    options.scene = "Desert";
    std::string error;
    run_ = bf::app::GameRun::Start(options, error);
    if (!run_) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (!bf::RenderSystem::Get().available()) {
      state.SkipWithError(("no OpenGL ES: " + bf::RenderSystem::Get().unavailableReason()).c_str());
      run_.reset();
    }
  }
  ~DesertRun() {
    run_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }
  DesertRun(const DesertRun&) = delete;
  DesertRun& operator=(const DesertRun&) = delete;

  explicit operator bool() const { return run_ != nullptr; }
  bf::app::GameRun* operator->() const { return run_.get(); }

 private:
  std::filesystem::path data_;
  std::unique_ptr<bf::app::GameRun> run_;
};

}  // namespace bench
