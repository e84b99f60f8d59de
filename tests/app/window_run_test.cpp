// A windowed run in this process, on SDL's off-screen video driver: the window's own mouse and
// key events reach the interface first and the collider under the pointer next, and its frames
// are drawn at the window's size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/launch.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_action.h"
#include "play_fixture.h"
#include "run_binary.h"

namespace {

// Lives outside the fixture because the registered action captures nothing and is shared by the
// whole process; SetUp zeroes it so that presses don't carry over from one test to the next.
int windowGoPresses = 0;

class ClickCounter : public bf::Component {
 public:
  int clicks = 0;
  void OnPointerDown() override { ++clicks; }
};

// Runs during static initialization, so the action name is registered once, before any test builds
// a project whose button uses it.
const bool kWindowActionRegistered = [] {
  bf::UiActions::Register("Window.Go", [](bf::GameObject&) { ++windowGoPresses; });
  return true;
}();

class WindowRun : public ::testing::Test {
 protected:
  // Declaration order matters: the project and the driver setting exist before SetUp opens the
  // window, and they outlive the run, which TearDown resets first.
  bftest::PlayProject project{"Window.Go"};
  bftest::ScopedEnv offscreen{"SDL_VIDEODRIVER", "offscreen"};
  std::unique_ptr<bf::app::GameRun> run;

  void SetUp() override {
    ASSERT_TRUE(kWindowActionRegistered);
    bf::Debug::SetEcho(false);
    windowGoPresses = 0;
    bf::app::GameOptions options;
    options.assets = project.assets();
    options.dataDir = project.data();
    options.width = 320;
    options.height = 200;
    options.sizeGiven = true;
    options.scene = "Field";
    std::string error;
    run = bf::app::GameRun::Start(options, error);
    // A machine that cannot open a window skips the test; a start that fails for another reason
    // still fails at the assertion below.
    if (!run && error.find("cannot open a window") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_TRUE(run) << error;
    ASSERT_NE(run->window(), nullptr);
    run->StepFrame();
  }
  void TearDown() override {
    run.reset();
    // The screen size is global and the run used 320 by 200, so it is put back for tests that
    // follow in this process.
    bf::Screen::SetSize(1920, 1080);
    bf::Debug::SetEcho(true);
  }
  // A left click at a point of the window (y down, as the window counts), delivered by SDL.
  void Click(int x, int y) {
    // Press and release are both queued before the single StepFrame, so one frame has to handle
    // the whole click.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(run->window()->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
    run->StepFrame();
  }
};

TEST_F(WindowRun, TheWindowsClicksReachTheButtonFirstAndTheColliderBesideIt) {
  auto* counter = run->engine().activeScene().FindPath("Box")->AddComponent<ClickCounter>();
  Click(40, 30);  // on the button in the top-left corner
  EXPECT_EQ(windowGoPresses, 1);
  EXPECT_EQ(counter->clicks, 0);

  const bf::Vector3 box = bf::Camera::main()->WorldToScreenPoint(bf::Vector3(3, 0.5f, 0));
  // Screen points count y upwards and window events count it downwards, hence the flip: in this
  // 200-high window a screen y of 120 becomes 80.
  Click(static_cast<int>(box.x), bf::Screen::height() - static_cast<int>(box.y));
  EXPECT_EQ(counter->clicks, 1) << "a click no interface element takes goes to the collider under it";
  EXPECT_EQ(windowGoPresses, 1);
}

TEST_F(WindowRun, TheWindowsKeysDriveTheAxes) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_w;
  SDL_PushEvent(&e);
  run->StepFrame();
  EXPECT_FLOAT_EQ(bf::Input::GetAxis("Vertical"), 1.0f);
  // The event still holds the W key from the press, so changing its type is enough to release it.
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  run->StepFrame();
  EXPECT_FLOAT_EQ(bf::Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(WindowRun, EveryFrameIsDrawnAtTheWindowsSize) {
  // SetUp has already stepped a frame, so the counter is compared with its earlier value, not with
  // zero.
  const long before = bf::RenderSystem::Get().stats().frame;
  run->StepFrame();
  EXPECT_GT(bf::RenderSystem::Get().stats().frame, before) << "a window draws each frame, not only on request";
  bf::RgbaImage frame;
  ASSERT_TRUE(bf::RenderSystem::Get().ReadFrame(frame));
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 200);
  EXPECT_GT(bf::RenderSystem::Get().stats().uiQuads, 0) << "the interface is drawn over the scene";
}

}  // namespace
