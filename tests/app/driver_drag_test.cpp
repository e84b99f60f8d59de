// The driver's swipe on a running game in this process: a list scrolls under it as under a
// finger, and bad swipes are refused with what is wrong.
#include <gtest/gtest.h>

#include <memory>

#include "app/driver/driver_loop.h"
#include "app/launch.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "play_fixture.h"

namespace {

using bf::driver::Json;

// Sends drag commands to a headless game and measures how far a list's content moved. SetUp starts
// the game and builds the list in code, so the sizes and positions the swipes rely on are set
// here, and TearDown takes the session and the run down again. The tests read the result from
// ContentY(), which is 0 with the list at its top and grows as the finger goes up.
class DriverDrag : public ::testing::Test {
 protected:
  bftest::PlayProject project{"Probe.Go"};
  std::unique_ptr<bf::app::GameRun> run;
  std::unique_ptr<bf::driver::Session> session;
  bf::ScrollRect* list = nullptr;

  void SetUp() override {
    bf::Debug::SetEcho(false);
    bf::app::GameOptions options;
    options.assets = project.assets();
    options.dataDir = project.data();
    options.headless = true;
    options.width = 640;
    options.height = 360;
    options.scene = "Field";
    std::string error;
    run = bf::app::GameRun::Start(options, error);
    ASSERT_TRUE(run) << error;
    session = std::make_unique<bf::driver::Session>(*run);
    // A list 200 pixels high on the right of the screen, holding 1000 pixels of rows.
    bf::GameObject* canvas = bf::CreateGameObject("Lists");
    canvas->AddComponent<bf::Canvas>()->sortingOrder = 10;
    canvas->AddComponent<bf::GraphicRaycaster>();
    bf::GameObject* view = bf::CreateGameObject("List", &canvas->transform());
    auto& viewRect = bf::RectTransform::Of(*view);
    // The anchor is the middle of the right edge, (640, 180). Moved 110 to the left and 200
    // square, the view covers x 430..630 and y 80..280, so a swipe from (530, 100) starts inside
    // it.
    viewRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    viewRect.anchoredPosition = {-110, 0};
    viewRect.sizeDelta = {200, 200};
    view->AddComponent<bf::Image>();
    list = view->AddComponent<bf::ScrollRect>();
    list->horizontal = false;
    // Without inertia the list does not coast after the lift, so its position is the finger's
    // distance and nothing more.
    list->inertia = false;
    bf::GameObject* content = bf::CreateGameObject("Content", &view->transform());
    auto& contentRect = bf::RectTransform::Of(*content);
    // Stretched over the view's width and hung from its top edge. 1000 pixels in a view of 200
    // leave 800 to scroll, far more than the swipes use.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {0, 1000};
    list->content = content;
    run->StepFrame();
  }
  void TearDown() override {
    // The session was made from *run, so it goes first. Either may still be null when SetUp
    // stopped early, which reset() accepts.
    session.reset();
    run.reset();
    bf::Screen::SetSize(1920, 1080);
    bf::Debug::SetEcho(true);
  }
  Json Send(const Json& command) { return bf::driver::Answer(command.dump(), *session); }
  float ContentY() const { return bf::RectTransform::Of(*list->content).anchoredPosition.y; }
};

TEST_F(DriverDrag, ASwipeUpOverTheListScrollsItByTheDistance) {
  const Json reply = Send({{"op", "drag"}, {"from", {530, 100}}, {"to", {530, 220}}, {"seconds", 0.5}});
  ASSERT_TRUE(reply["ok"]) << reply.dump();
  EXPECT_EQ(reply["ui"], "Lists/List");
  EXPECT_NEAR(ContentY(), 120, 0.5f);
  // Lifted: the next swipe starts from where the list stopped.
  Send({{"op", "drag"}, {"from", {530, 100}}, {"to", {530, 150}}});
  // 120 from the first swipe plus 150 - 100 = 50 from this one.
  EXPECT_NEAR(ContentY(), 170, 0.5f);
}

TEST_F(DriverDrag, BadSwipesAreRefusedAndMoveNothing) {
  const struct {
    Json command;
    const char* says;
  } refused[] = {
      {{{"op", "drag"}, {"to", {530, 220}}}, "missing \"from\""},
      {{{"op", "drag"}, {"from", {530, 100}}, {"to", {530, 400}}}, "outside the 640x360 screen"},
      {{{"op", "drag"}, {"from", {530}}, {"to", {530, 200}}}, "\"from\" must be [x, y]"},
      {{{"op", "drag"}, {"from", {530, 100}}, {"to", {530, 200}}, {"seconds", -1}}, "\"seconds\" must be from 0 to"},
  };
  for (const auto& c : refused) {
    const Json reply = Send(c.command);
    EXPECT_EQ(reply["ok"], false) << c.command.dump();
    EXPECT_NE(reply.value("error", "").find(c.says), std::string::npos) << c.command.dump() << " → " << reply.dump();
  }
  // Even the swipe with a good start, whose end at y 400 is off the screen, must not have scrolled
  // the list part of the way.
  EXPECT_EQ(ContentY(), 0);
}

}  // namespace
