#include "platform/app/app.h"

#include <SDL.h>

#include "platform/app/sdl_gl_context.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/render_system.h"

namespace bf {
namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;
constexpr int kHeadlessWidth = 1920, kHeadlessHeight = 1080;
constexpr int kFrozenWaitMilliseconds = 100;

}  // namespace

App::App(Engine& engine, AppOptions options) : engine_(engine), options_(std::move(options)) {}

App::~App() {
  // The renderer's objects live in the window's context: they go before the window does.
  if (window_ && Engine::exists() && &Engine::current() == &engine_)
    if (auto* render = engine_.GetSystem<RenderSystem>()) render->UseContext(nullptr);
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up until the process ends: shutting it down unloads the GL driver, which
  // orphans the driver's own allocations, and the next window would pay its start-up again.
}

bool App::Open(std::string* error) {
  if (options_.headless) {
    Screen::SetSize(options_.width > 0 ? options_.width : kHeadlessWidth,
                    options_.height > 0 ? options_.height : kHeadlessHeight);
    return true;
  }
  // Android would close the app on the back key; trapped, it arrives as a key the screens answer.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Phones give OpenGL ES 3.0; asking for the same on the desktop keeps the two alike.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off-screen and copied in
  // Held for the life of the process, like SDL's video: otherwise destroying the window unloads
  // the GL driver and orphans its allocations.
  static const bool glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)glLibraryHeld;
  const int width = options_.width > 0 ? options_.width : kWindowWidth;
  const int height = options_.height > 0 ? options_.height : kWindowHeight;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    // Some drivers refuse an OpenGL window; the game still runs in a plain one, undrawn.
    Debug::Log(std::string("Rendering is off (no OpenGL ES window: ") + SDL_GetError() + "); everything else runs.");
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
      if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    UpdateScreenSize();
    UpdateScreenDensity();
    return true;
  }
  std::string why;
  std::shared_ptr<SdlGlContext> context = SdlGlContext::Create(window_, options_.vsync, &why);
  UpdateScreenSize();
  UpdateScreenDensity();
  if (!context) {
    Debug::Log("Rendering is off (" + why + "); everything else runs.");
    return true;
  }
  Debug::Log("Rendering with " + context->description());
  RenderSystem::Get().UseContext(std::move(context));
  return true;
}

void App::UpdateScreenSize() {
  if (!window_) return;
  int width = 0, height = 0;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)
    SDL_GL_GetDrawableSize(window_, &width, &height);
  else
    SDL_GetWindowSize(window_, &width, &height);
  if (width > 0 && height > 0) Screen::SetSize(width, height);
}

void App::UpdateScreenDensity() {
  if (options_.dpi > 0) {
    Screen::SetDpi(options_.dpi);
    return;
  }
  // SDL reports dots per inch of the display's points; the screen counts drawable pixels.
  float diagonal = 0;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0)
    Screen::SetDpi(diagonal * pixelsPerPoint());
  else
    Screen::SetDpi(160.0f);
}

float App::pixelsPerPoint() const {
  if (!window_) return 1.0f;
  int points = 0, pixels = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)
    SDL_GL_GetDrawableSize(window_, &pixels, &unused);
  else
    pixels = points;
  return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

void App::UpdatePause() {
  const bool now = paused();
  if (now == notifiedPaused_) return;
  notifiedPaused_ = now;
  engine_.NotifyApplicationPause(now);
}

void App::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      engine_.RequestQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      inBackground_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      inBackground_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine_.RequestQuit();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          unfocused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          unfocused_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScreenSize();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  UpdatePause();
  if (eventHandler_) eventHandler_(event);
}

bool App::RunFrame() {
  if (window_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
  }
  if (engine_.quitRequested()) return false;

  float delta = options_.headlessFrameTime;
  if (!options_.headless) {
    if (frozen()) {
      // Nothing moves while the app is away; the clock starts afresh when it returns so the
      // game does not leap ahead.
      SDL_WaitEventTimeout(nullptr, kFrozenWaitMilliseconds);
      lastCounter_ = 0;
      return true;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    delta = lastCounter_ ? static_cast<float>(static_cast<double>(now - lastCounter_) /
                                              static_cast<double>(SDL_GetPerformanceFrequency()))
                         : 1.0f / 60.0f;
    lastCounter_ = now;
  }
  engine_.Step(delta);
  if (!options_.headless && options_.maxFramesPerSecond > 0) {
    const double shortest = 1.0 / options_.maxFramesPerSecond;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < shortest) SDL_Delay(static_cast<Uint32>((shortest - spent) * 1000.0));
  }
  return !engine_.quitRequested();
}

int App::Run(long maxFrames) {
  for (long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame)
    if (!RunFrame()) break;
  return 0;
}

}  // namespace bf
