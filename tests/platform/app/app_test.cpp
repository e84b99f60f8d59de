/*
 * Tests how the application shell turns SDL events into pause notices, quit requests and frames.
 * The AppEvents tests build events by hand and pass them straight to HandleEvent on a headless
 * app, so they need no display. The AppWindow tests open a real window and skip themselves where
 * video cannot start. Screen's size outlives each engine, so both groups save it first and put it
 * back at the end.
 */
#include "platform/app/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace bf {
namespace {

// Keeps the notices in the order they came, so a test can check for repeats as well as for the
// final state.
class PauseRecorder : public Component {
 public:
  std::vector<bool> notices;
  void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

// The event is zeroed first, so the fields a test does not set, such as the window id, are 0.
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class AppEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    savedWidth_ = Screen::width();
    savedHeight_ = Screen::height();
    recorder = CreateGameObject("Listener")->AddComponent<PauseRecorder>();
  }
  void TearDown() override { Screen::SetSize(savedWidth_, savedHeight_); }

  // The engine is declared before the app that refers to it, so it is built first and destroyed
  // last.
  Engine engine;
  App app{engine, AppOptions{.headless = true, .width = 640, .height = 360}};
  PauseRecorder* recorder = nullptr;

 private:
  int savedWidth_ = 0, savedHeight_ = 0;
};

TEST_F(AppEvents, PauseAndResumeAreNotifiedOnceEachWhateverTheirCause) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<bool> notices;
  };
  // Each case must end unpaused, because the next one starts from the state it leaves in the same
  // app.
  const std::vector<Case> cases = {
      {"minimise and restore", {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {true, false}},
      {"focus lost and gained", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {true, false}},
      {"background and foreground", {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)}, {true, false}},
      // Minimising also takes the focus: still one pause, and one resume when both are back.
      {"minimise takes the focus",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
        WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {true, false}},
      {"a restore without a pause", {WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {}},
  };
  for (const Case& c : cases) {
    // One recorder serves all the cases, so the notices of the case before are dropped.
    recorder->notices.clear();
    for (const SDL_Event& e : c.events) app.HandleEvent(e);
    EXPECT_EQ(recorder->notices, c.notices) << c.name;
    EXPECT_FALSE(app.paused()) << c.name;
  }
}

TEST_F(AppEvents, ClosingTheWindowOrQuittingEndsTheLoop) {
  for (const SDL_Event& e : {WindowEvent(SDL_WINDOWEVENT_CLOSE), AppEvent(SDL_QUIT), AppEvent(SDL_APP_TERMINATING)}) {
    // Each event gets its own engine and app, since a quit already requested by one event would
    // make the checks pass for the next.
    Engine fresh;
    App shell(fresh, AppOptions{.headless = true});
    shell.HandleEvent(e);
    EXPECT_TRUE(fresh.quitRequested());
    EXPECT_FALSE(shell.RunFrame());
  }
}

TEST_F(AppEvents, EveryEventReachesTheInputLayerAfterTheApp) {
  std::vector<Uint32> seen;
  bool pausedWhenSeen = false;
  app.SetEventHandler([&](const SDL_Event& e) {
    seen.push_back(e.type);
    // Reading paused() inside the handler shows the order: it is true only if the app dealt with
    // the minimise before passing the event on.
    if (e.type == SDL_WINDOWEVENT) pausedWhenSeen = app.paused();
  });
  SDL_Event tap{};
  tap.type = SDL_FINGERDOWN;
  app.HandleEvent(tap);
  app.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_FINGERDOWN, SDL_WINDOWEVENT}));
  EXPECT_TRUE(pausedWhenSeen);
}

TEST_F(AppEvents, HeadlessRunUsesTheVirtualScreenAndAFixedFrameTime) {
  ASSERT_TRUE(app.Open(nullptr));
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
  EXPECT_EQ(app.Run(30), 0);
  EXPECT_EQ(engine.frameCount(), 30);
  // Thirty frames that add up to 0.5 s make each one 1/60 s, however long the run really took.
  EXPECT_NEAR(Time::unscaledTime(), 0.5f, 1e-4f);
}

// Needs a display (run under xvfb-run); skipped where there is none.
TEST(AppWindow, OpensAPortraitWindowDrawsIntoItAndFollowsItsSize) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  const int savedWidth = Screen::width(), savedHeight = Screen::height();
  {
    Engine engine;
    App app(engine, AppOptions{.width = 240, .height = 400, .vsync = false});
    std::string error;
    ASSERT_TRUE(app.Open(&error)) << error;
    EXPECT_TRUE(Screen::portrait());
    EXPECT_GE(app.pixelsPerPoint(), 1.0f);
    GameObject* cam = CreateGameObject("Camera");
    cam->AddComponent<Camera>();
    GameObject* cube = CreateGameObject("Cube");
    cube->transform().setPosition({0, 0, 4});
    auto* r = cube->AddComponent<MeshRenderer>();
    r->material.color = {1, 0, 0, 1};
    // Unlit, so the cube shows its plain red without a light in the scene.
    r->material.unlit = true;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame());
    if (!RenderSystem::Get().available()) GTEST_SKIP() << RenderSystem::Get().unavailableReason();
    // Three frames have run by now, and the expected 2 fits a frame number that counts from zero.
    EXPECT_EQ(RenderSystem::Get().stats().frame, 2) << "a window draws every frame";
    RgbaImage frame;
    ASSERT_TRUE(RenderSystem::Get().ReadFrame(frame));
    EXPECT_EQ(frame.width, Screen::width());
    const uint8_t* centre = frame.atScreen(frame.width / 2, frame.height / 2);
    // The bounds leave room for small colour differences: red must be above 200 and green below
    // 30, out of 255.
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 30);

    SDL_SetWindowSize(app.window(), 400, 240);
    // The window system may apply the new size late, so frames are run until the screen turns
    // landscape, with at most 20 waits of 10 ms, about 0.2 s.
    for (int i = 0; i < 20 && Screen::portrait(); ++i) {
      SDL_Delay(10);
      app.RunFrame();
    }
    EXPECT_FALSE(Screen::portrait()) << "the screen did not follow the window to landscape";
  }
  Screen::SetSize(savedWidth, savedHeight);
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

TEST(AppWindow, AMinimisedWindowRunsNoFramesAndComesBackWithoutALeap) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  const int savedWidth = Screen::width(), savedHeight = Screen::height();
  {
    Engine engine;
    App app(engine, AppOptions{.width = 320, .height = 240, .vsync = false});
    std::string error;
    ASSERT_TRUE(app.Open(&error)) << error;
    ASSERT_TRUE(app.RunFrame());
    // The count is taken after a first normal frame, so the later checks measure only what runs
    // during and after the minimise.
    const long framesBefore = engine.frameCount();
    app.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // RunFrame must still return true while minimised, as false would end the loop; only the
    // engine's frame count stands still.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(engine.frameCount(), framesBefore) << "frames ran while minimised";
    app.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(engine.frameCount(), framesBefore + 1);
    // The limit of 0.05 s equals three frames at 60 a second.
    EXPECT_LT(Time::unscaledDeltaTime(), 0.05f) << "the time away was counted as one long frame";
  }
  Screen::SetSize(savedWidth, savedHeight);
}

}  // namespace
}  // namespace bf
