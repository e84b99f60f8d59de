#pragma once
// The application shell: a resizable SDL window with an OpenGL ES 3 context and the real-time
// main loop (events → engine frame → drawing), or, headless, the virtual screen with a fixed
// frame time and off-screen drawing on demand.
//
// The app's pause notification reaches every component (OnApplicationPause) when the window is
// minimised, loses focus, or the system sends the app to the background; it comes back with
// the window. A minimised or backgrounded app runs no frames. Closing the window quits.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"

union SDL_Event;
struct SDL_Window;

namespace bf {

class SdlGlContext;

struct AppOptions {
  bool headless = false;
  // The window's (or the virtual screen's) size in pixels; 0 × 0: 1280 × 720 in a window,
  // 1920 × 1080 headless.
  int width = 0, height = 0;
  // The screen's density in dots per inch; 0: what the display reports (160 if it reports none).
  float dpi = 0;
  std::string title = "Bannerfield";
  float headlessFrameTime = 1.0f / 60.0f;
  bool vsync = true;
  // A window never runs faster than this, even where the display does not hold frames back
  // (a virtual display, vertical sync turned off): the game must not spin a core for nothing.
  int maxFramesPerSecond = 120;
};

class App {
 public:
  // Every SDL event, after the app has seen it (the input layer plugs in here).
  using EventHandler = std::function<void(const SDL_Event&)>;

  App(Engine& engine, AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window and its context (headless: sets up the virtual screen). False, with the
  // reason, when no window can be opened. A window without OpenGL ES still runs, undrawn.
  bool Open(std::string* error);
  void SetEventHandler(EventHandler handler) { eventHandler_ = std::move(handler); }

  // One pass of the main loop; false once the game asked to quit.
  bool RunFrame();
  // The main loop, until quit (or maxFrames frames, when not negative). Returns the exit code.
  int Run(long maxFrames = -1);

  // The app's reaction to one event: pause and resume, quit, window size. Public so that the
  // reactions can be checked without a window.
  void HandleEvent(const SDL_Event& event);

  // Drawable pixels per window point (above 1 on high-density screens): SDL reports pointer
  // positions in points, the screen is measured in pixels.
  float pixelsPerPoint() const;
  // The screen's density from the options, else from the display.
  void UpdateScreenDensity();

  bool paused() const { return minimised_ || unfocused_ || inBackground_; }
  bool headless() const { return options_.headless; }
  SDL_Window* window() const { return window_; }

 private:
  void UpdatePause();
  void UpdateScreenSize();
  bool frozen() const { return minimised_ || inBackground_; }

  Engine& engine_;
  AppOptions options_;
  EventHandler eventHandler_;
  SDL_Window* window_ = nullptr;
  bool minimised_ = false, unfocused_ = false, inBackground_ = false;
  bool notifiedPaused_ = false;
  uint64_t lastCounter_ = 0;
};

}  // namespace bf
