#pragma once
// The start of a game run, in one place for every command that plays the game: the engine
// (headless or not, seeded, on a screen of the given size), the assets folder, the saved
// settings in the data folder and the first scene.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace bf {
class App;
}

namespace bf::app {

struct GameOptions {
  std::filesystem::path assets;   // the assets folder (holds project.json)
  std::filesystem::path dataDir;  // where the saved settings live; empty: the platform's user-data folder
  uint64_t seed = 1;
  int width = 1920;
  int height = 1080;
  std::string scene;              // the first scene; empty: build index 0
  bool headless = false;
  bool sizeGiven = false;         // --size was given; a window without it opens at the platform's default size
  float dpi = 0;                  // the screen's density; 0: the display's in a window, 160 headless
  // Folders the driver's screenshots may also be written to, by any path (--screenshot-dir).
  std::vector<std::filesystem::path> screenshotDirs;
};

class GameRun {
 public:
  // Headless frames are this long, whatever the CPU takes for them.
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // A run ready for its first frame, or nullptr with one line in `error` saying what is wrong.
  static std::unique_ptr<GameRun> Start(const GameOptions& options, std::string& error);
  // Closes the saved settings.
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  Engine& engine() { return *engine_; }
  const GameOptions& options() const { return options_; }
  // One frame: in a window, one pass of its real-time loop; headless, kFrameSeconds.
  void StepFrame();
  // The window of a windowed run (nullptr headless).
  App* window() { return window_.get(); }

 private:
  GameRun(const GameOptions& options, std::unique_ptr<Engine> engine);
  GameOptions options_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<App> window_;  // closed before the engine goes
};

}  // namespace bf::app
