// The driver's fingers on a running game in this process: the same commands a script sends,
// answered by the real driver, on a field with a button and a box.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/driver/driver_loop.h"
#include "app/driver/screen_hooks.h"
#include "app/launch.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_action.h"
#include "play_fixture.h"

namespace {

using bf::driver::Json;

// Sends driver commands to a headless game and checks both the reply and what the game felt. The
// effects are counted by the registered button action and by small probe components on colliders
// and interface elements, while the engine's frame count shows how many frames a command ran. The
// action and the tap count are shared by all tests of the process, so SetUp clears them before the
// game starts. Commands go through Send() as text lines, and positions in the world are turned
// into screen pixels through the main camera first.
int goPresses = 0;
// What the button's action does besides being counted, when a test gives it something.
std::function<void()> onGo;

// Counts the taps that reach its collider.
class TapProbe : public bf::Component {
 public:
  // Static, so the count can still be read after the object that carried the probe has been
  // destroyed. SetUp sets it back to 0 because it also outlives the game.
  static inline int taps = 0;
  void OnPointerDown() override { ++taps; }
};

// What a finger does on its object's collider.
class FingerProbe : public bf::Component {
 public:
  // Counted per object, unlike the taps above, because a test has to tell which of several boxes
  // the finger met.
  int downs = 0, enters = 0, ups = 0;
  void OnPointerDown() override { ++downs; }
  void OnPointerDragEnter() override { ++enters; }
  void OnPointerUp() override { ++ups; }
};

// Every drag event an interface element receives, with the frame it came in.
class DragRecorder : public bf::Component, public bf::IDragHandler {
 public:
  struct Event {
    char kind;  // 'b'egin, 'd'rag, 'e'nd
    bf::Vector2 position;
    // The engine's frame count at the moment of the event, which lets a test compare events with
    // the frames a drag should take.
    long frame;
  };
  std::vector<Event> events;
  void OnBeginDrag(bf::PointerEventData& e) override { record('b', e); }
  void OnDrag(bf::PointerEventData& e) override { record('d', e); }
  void OnEndDrag(bf::PointerEventData& e) override { record('e', e); }

 private:
  void record(char kind, const bf::PointerEventData& e) {
    // Position and frame are copied out now; the event itself is not kept beyond the call.
    events.push_back({kind, e.position, bf::Engine::current().frameCount()});
  }
};

// Runs once while the program's globals are set up, before any test, so the action is there when a
// scene with a button bound to it loads. The registration stays for the whole process, which is
// why per-test behaviour goes through onGo.
const bool kRegistered = [] {
  bf::UiActions::Register("Probe.Go", [](bf::GameObject&) {
    // Counted before onGo runs, so the press is counted whatever the test's own action does.
    ++goPresses;
    if (onGo) onGo();
  });
  return true;
}();

class DriverInput : public ::testing::Test {
 protected:
  // Declared before run and session, so it is destroyed after them and its folders outlive the
  // game that uses them. The argument is the action the scene's button is bound to.
  bftest::PlayProject project{"Probe.Go"};
  std::unique_ptr<bf::app::GameRun> run;
  std::unique_ptr<bf::driver::Session> session;

  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    bf::Debug::SetEcho(false);
    goPresses = 0;
    // A leftover action could hold pointers into an earlier test's scene.
    onGo = nullptr;
    TapProbe::taps = 0;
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
    // The Field scene has to hold an object named Box, as the result of FindPath is used
    // unchecked.
    run->engine().activeScene().FindPath("Box")->AddComponent<TapProbe>();
    // One frame runs with the probe in place before a test starts counting; tests take their own
    // starting frame from Frame().
    run->StepFrame();
  }
  void TearDown() override {
    onGo = nullptr;
    // An axis set by a command is held in the static input, not in the session, so it would reach
    // the next test.
    bf::Input::ClearAxisOverride();
    // The session was made from *run and has to go before it.
    session.reset();
    run.reset();
    bf::Screen::SetSize(1920, 1080);
    bf::Debug::SetEcho(true);
  }
  Json Send(const std::string& line) { return bf::driver::Answer(line, *session); }
  // Works from a fixed world position, not from the object, so it still gives the same point once
  // the box has been destroyed.
  bf::Vector2 BoxOnScreen() { return OnScreen(bf::Vector3(3, 0.5f, 0)); }
  static bf::Vector2 OnScreen(const bf::Vector3& world) {
    // Needs a main camera, so it can be called only while the game is running. The depth in z is
    // dropped.
    const bf::Vector3 p = bf::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  long Frame() const { return run->engine().frameCount(); }
  // A rectangle of the interface, centred `offset` pixels from the screen's centre.
  bf::GameObject* UiRect(bf::GameObject* parent, const std::string& name, bf::Vector2 offset, bf::Vector2 size) {
    // Only position and size are set; the anchors stay in the middle of the parent, which makes
    // the offset count from the screen's centre. On 640x360 an offset of (160, 0) puts the centre
    // at (480, 180).
    bf::GameObject* o = bf::CreateGameObject(name, &parent->transform());
    auto& rect = bf::RectTransform::Of(*o);
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    return o;
  }
  bf::GameObject* Canvas() { return run->engine().activeScene().FindPath("Canvas"); }
  static std::string Drag(bf::Vector2 from, bf::Vector2 to, double seconds) {
    return Json{{"op", "drag"}, {"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"seconds", seconds}}.dump();
  }
};

TEST_F(DriverInput, ButtonsListsTheVisibleButtonWithItsActionAndRectangle) {
  const Json reply = Send(R"({"op":"buttons"})");
  ASSERT_TRUE(reply["ok"]) << reply.dump();
  // Stops the test here when the list is empty, since the next line takes its first entry.
  ASSERT_EQ(reply["buttons"].size(), 1u) << reply.dump();
  const Json& button = reply["buttons"][0];
  EXPECT_EQ(button["action"], "Probe.Go");
  EXPECT_EQ(button["object"], "Canvas/Go");
  // Top-left corner, 10 pixels in, in pixels from the lower-left corner of a 640 x 360 screen.
  EXPECT_NEAR(button["rect"]["x"].get<double>(), 10, 0.5);
  // Screen y counts upwards, so the lower edge of a button 60 high and 10 below the top is at 360
  // - 10 - 60 = 290.
  EXPECT_NEAR(button["rect"]["y"].get<double>(), 360 - 10 - 60, 0.5);
  EXPECT_NEAR(button["rect"]["width"].get<double>(), 120, 0.5);
  EXPECT_NEAR(button["rect"]["height"].get<double>(), 60, 0.5);
}

TEST_F(DriverInput, PressRunsTheButtonsActionAndRefusesWhatIsNotThere) {
  // The whole reply is compared, so a successful press answers with ok and no other field.
  EXPECT_EQ(Send(R"({"op":"press","action":"Probe.Go","index":0})"), Json::parse(R"({"ok":true})"));
  EXPECT_EQ(Send(R"({"op":"press","action":"Probe.Go"})")["ok"], true) << "index defaults to the first";
  EXPECT_EQ(goPresses, 2);
  const struct {
    const char* command;
    const char* says;
  } refused[] = {
      {R"({"op":"press","action":"Probe.Go","index":1})", "only 1 visible button"},
      {R"({"op":"press","action":"Probe.Stop","index":0})", "no visible button is bound to \"Probe.Stop\""},
      {R"({"op":"press","action":"Probe.Go","index":-1})", "\"index\" must be 0 or more"},
      {R"({"op":"press","action":"Probe.Go","index":0.5})", "\"index\" must be a whole number"},
      {R"({"op":"press","index":0})", "missing \"action\""},
  };
  for (const auto& c : refused) {
    const Json reply = Send(c.command);
    EXPECT_EQ(reply["ok"], false) << c.command;
    // A reply without an error text gives the empty string here, which holds none of the expected
    // words, so the check fails and prints the reply.
    EXPECT_NE(reply.value("error", "").find(c.says), std::string::npos) << c.command << " → " << reply.dump();
  }
  EXPECT_EQ(goPresses, 2) << "a refused press presses nothing";
}

TEST_F(DriverInput, ATapOnTheButtonIsTakenByTheInterface) {
  // The button covers x 10..130 and y 290..350, so (70, 320) is its centre.
  const Json reply = Send(R"({"op":"tap","screen":[70, 320]})");
  ASSERT_TRUE(reply["ok"]) << reply.dump();
  EXPECT_EQ(goPresses, 1);
  EXPECT_EQ(TapProbe::taps, 0);
  EXPECT_EQ(reply["ui"], "Canvas/Go");
  // The interface took the finger, so no world object is named even if a collider lies behind the
  // button. A tap fills either \"ui\" or \"object\" in these tests.
  EXPECT_TRUE(reply["object"].is_null());
}

TEST_F(DriverInput, ATapBesideTheInterfaceReachesTheColliderUnderIt) {
  const bf::Vector2 box = BoxOnScreen();
  const Json reply = Send(Json{{"op", "tap"}, {"screen", {box.x, box.y}}}.dump());
  ASSERT_TRUE(reply["ok"]) << reply.dump();
  EXPECT_EQ(TapProbe::taps, 1);
  EXPECT_EQ(reply["object"], "Box");
  EXPECT_TRUE(reply["ui"].is_null());
  EXPECT_EQ(goPresses, 0);

  // Beside the box the finger meets the ground, which has no collider.
  const Json miss = Send(Json{{"op", "tap"}, {"screen", {box.x - 150, box.y}}}.dump());
  // A tap that meets nothing is still carried out; it only has no object to name.
  EXPECT_TRUE(miss["object"].is_null()) << miss.dump();
  EXPECT_EQ(TapProbe::taps, 1);
}

TEST_F(DriverInput, TapTargetsThatFeaturesRegisterAreTappedThroughTheSamePath) {
  // The callback turns the command's value into a screen point. A CommandError thrown from it
  // becomes the reply's error text, as the refused value 3 below shows.
  bf::driver::RegisterTapTarget("probeBox", [this](const Json& value) {
    if (!value.is_boolean()) throw bf::driver::CommandError("\"probeBox\" must be true");
    return BoxOnScreen();
  });
  EXPECT_EQ(Send(R"({"op":"tap","probeBox":true})")["object"], "Box");
  EXPECT_EQ(TapProbe::taps, 1);
  EXPECT_EQ(Send(R"({"op":"tap","probeBox":3})")["error"], "\"probeBox\" must be true");
  // Two targets in one tap are refused, even though each would be valid alone.
  EXPECT_NE(Send(R"({"op":"tap","probeBox":true,"screen":[1,1]})")["error"].get<std::string>().find("one target"),
            std::string::npos);
  EXPECT_EQ(TapProbe::taps, 1);
}

TEST_F(DriverInput, BadTapsAreRefusedAndTouchNothing) {
  // The right and top edges are exclusive: on a screen 640 wide, x 640 is already outside. A
  // fraction below 0 is outside too, so -0.5 is not rounded up to the edge.
  const struct {
    const char* command;
    const char* says;
  } refused[] = {
      {R"({"op":"tap"})", "a tap needs a target"},
      {R"({"op":"tap","screen":"middle"})", "\"screen\" must be [x, y]"},
      {R"({"op":"tap","screen":[1]})", "\"screen\" must be [x, y]"},
      {R"({"op":"tap","screen":[1, "2"]})", "\"screen\" must be [x, y]"},
      {R"({"op":"tap","screen":[640, 10]})", "outside the 640x360 screen"},
      {R"({"op":"tap","screen":[10, -0.5]})", "outside the 640x360 screen"},
  };
  for (const auto& c : refused) {
    const Json reply = Send(c.command);
    EXPECT_EQ(reply["ok"], false) << c.command;
    EXPECT_NE(reply.value("error", "").find(c.says), std::string::npos) << c.command << " → " << reply.dump();
  }
  // Neither counter can go below 0, so a sum of 0 means that both are 0.
  EXPECT_EQ(goPresses + TapProbe::taps, 0);
}

// Each input is seen by the frame it lands in before the reply: a script reads what the press
// or the tap did, and what it destroyed is gone by the next command.
TEST_F(DriverInput, EveryInputRunsTheFrameItArrivesInBeforeItReplies) {
  const bf::Vector2 box = BoxOnScreen();
  // A command that is carried out runs one frame; a refused one runs none, so a script's mistakes
  // do not move the game's time on.
  const struct {
    std::string command;
    long frames;
  } inputs[] = {
      {R"({"op":"press","action":"Probe.Go"})", 1},
      {Json{{"op", "tap"}, {"screen", {box.x, box.y}}}.dump(), 1},
      {R"({"op":"axis","h":0.25,"v":0})", 1},
      {R"({"op":"axis","h":0,"v":0})", 1},
      {R"({"op":"press","action":"Probe.Nowhere"})", 0},
      {R"({"op":"tap","screen":[-1,0]})", 0},
  };
  for (const auto& input : inputs) {
    // Taken afresh for each command, so the difference is that command's own frames.
    const long before = Frame();
    const Json reply = Send(input.command);
    EXPECT_EQ(Frame() - before, input.frames) << input.command << " → " << reply.dump();
  }
  // The list holds one good press and one good tap; the refused ones must not add to either count.
  EXPECT_EQ(goPresses, 1);
  EXPECT_EQ(TapProbe::taps, 1);
}

TEST_F(DriverInput, ATapAfterAPressThatDestroysItsTargetNoLongerReachesIt) {
  // Found before the press, because the action has to name the object while it still exists.
  bf::GameObject* box = run->engine().activeScene().FindPath("Box");
  // Destruction happens at the end of the frame, as clearing the grid removes its units.
  onGo = [box] { bf::Engine::current().Destroy(box); };
  // The reply comes after the press's frame has ended, so the destruction has already taken place
  // when the tap is sent.
  ASSERT_EQ(Send(R"({"op":"press","action":"Probe.Go"})")["ok"], true);
  const bf::Vector2 p = BoxOnScreen();
  const Json reply = Send(Json{{"op", "tap"}, {"screen", {p.x, p.y}}}.dump());
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_TRUE(reply["object"].is_null()) << "the box was destroyed by the press's frame: " << reply.dump();
  // The object is gone from the scene itself, so the tap did not miss merely because it was aimed
  // elsewhere.
  EXPECT_EQ(run->engine().activeScene().FindPath("Box"), nullptr);
  EXPECT_EQ(TapProbe::taps, 0);
}

// A finger on a scroll view: pressed on a row's button, moved up, lifted. The list follows the
// finger exactly, and the button under it is not clicked, as on a phone.
TEST_F(DriverInput, ADragScrollsAListAndDoesNotClickTheButtonItStartedOn) {
  // A 200 x 300 view at x 380..580, y 30..330, holding a 900 high list with a button on top.
  bf::GameObject* view = UiRect(Canvas(), "List", {160, 0}, {200, 300});
  view->AddComponent<bf::Image>();
  auto* scroll = view->AddComponent<bf::ScrollRect>();
  scroll->horizontal = false;
  // Without coasting the content stops where the finger lifts, so its position can be compared
  // with the exact distance.
  scroll->inertia = false;
  bf::GameObject* content = bf::CreateGameObject("Content", &view->transform());
  auto& contentRect = bf::RectTransform::Of(*content);
  // Hung from the view's top edge, so anchoredPosition.y is 0 at the top and grows as the list
  // scrolls up.
  contentRect.SetAnchors({0, 1}, {1, 1});
  contentRect.pivot = {0.5f, 1};
  contentRect.sizeDelta = {0, 900};
  scroll->content = content;
  bf::GameObject* row = bf::CreateGameObject("Row", &content->transform());
  auto& rowRect = bf::RectTransform::Of(*row);
  rowRect.SetAnchors({0, 1}, {1, 1});
  rowRect.pivot = {0.5f, 1};
  rowRect.sizeDelta = {0, 100};  // y 230..330 before scrolling
  row->AddComponent<bf::Image>();
  int rowClicks = 0;
  row->AddComponent<bf::Button>()->onClick.AddListener([&] { ++rowClicks; });
  run->StepFrame();

  // Read after the setup's own StepFrame, so that frame is not counted among the drag's.
  const long before = Frame();
  // Starts at y 240, inside the row at y 230..330, and goes 80 up in 0.5 s: 30 frames of moving
  // after the frame of the press.
  const Json reply = Send(Drag({480, 240}, {480, 320}, 0.5));
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["from"], Json::parse("[480.0, 240.0]"));
  EXPECT_EQ(reply["to"], Json::parse("[480.0, 320.0]"));
  EXPECT_EQ(reply["frames"], 31) << "the press's frame, then 30 frames of 1/60 s moving";
  EXPECT_EQ(Frame() - before, 31);
  EXPECT_FLOAT_EQ(contentRect.anchoredPosition.y, 80) << "the list went up with the finger";
  EXPECT_EQ(rowClicks, 0) << "a drag is not a tap";
  EXPECT_FALSE(bf::Input::anyPointerDown()) << "the finger was lifted";

  // 0.3 s is 18 frames of moving plus the press's frame, 19 in all. The finger goes 200 down while
  // the list is only 80 from its top, so the list has to stop at 0 and not follow to -120.
  const Json back = Send(R"({"op":"drag","from":[480,300],"to":[480,100]})");
  EXPECT_EQ(back["frames"], 19) << "a drag takes 0.3 s unless told: " << back.dump();
  EXPECT_FLOAT_EQ(contentRect.anchoredPosition.y, 0) << "and back up to its top, no further";
}

TEST_F(DriverInput, ADragMovesTheFingerOneStraightStepPerFrame) {
  // The pad is centred at (160, 120), well below the button, and holds both ends of the drag, so
  // the finger never leaves it.
  bf::GameObject* pad = UiRect(Canvas(), "Pad", {-160, -60}, {200, 160});  // x 60..260, y 40..200
  pad->AddComponent<bf::Image>();
  auto* recorder = pad->AddComponent<DragRecorder>();
  const long start = Frame();
  const Json reply = Send(Drag({80, 60}, {240, 180}, 0.25));
  // 0.25 s is 15 frames of moving, plus the frame of the press.
  ASSERT_EQ(reply["frames"], 16) << reply.dump();

  const auto& events = recorder->events;
  // Guards front() and back() below: at least a beginning, one move and an end are needed.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().kind, 'b');
  EXPECT_EQ(events.back().kind, 'e');
  EXPECT_EQ(events.back().position, bf::Vector2(240, 180)) << "the finger lifts at the end point";
  // The press comes in frame start and the 15 moves in start + 1 to start + 15, so the lift shares
  // its frame with the last move.
  EXPECT_EQ(events.back().frame, start + 15) << "in the last frame of the drag";
  std::vector<DragRecorder::Event> drags;
  for (const auto& e : events)
    if (e.kind == 'd') drags.push_back(e);
  // There are at most 15 moves, and the first few pixels may go by before the drag begins, so
  // fewer drag events than moves are allowed.
  ASSERT_GE(drags.size(), 10u) << "the drag begins within a few pixels";
  EXPECT_EQ(drags.back().position, bf::Vector2(240, 180));
  for (size_t i = 1; i < drags.size(); ++i) {
    EXPECT_EQ(drags[i].frame, drags[i - 1].frame + 1) << "one move per frame, move " << i;
    // Each frame covers a fifteenth of the way: 160 / 15, about 10.67 pixels, to the right and 120
    // / 15 = 8 up. Equal steps show that the path is straight and the speed even.
    EXPECT_NEAR(drags[i].position.x - drags[i - 1].position.x, 160.0f / 15, 1e-3f) << "move " << i;
    EXPECT_NEAR(drags[i].position.y - drags[i - 1].position.y, 120.0f / 15, 1e-3f) << "move " << i;
  }
}

// A finger pressed on the world and dragged across colliders enters each one it moves onto,
// as a finger filling a row of cells does.
TEST_F(DriverInput, AFingerDraggedAcrossTheWorldEntersEachColliderOnItsWay) {
  // Gives each box a probe of its own and returns it, so the counts below belong to one box.
  auto makeBox = [](const std::string& name, bf::Vector3 at) {
    bf::GameObject* o = bf::CreateGameObject(name);
    o->transform().setPosition(at);
    o->AddComponent<bf::BoxCollider>();
    return o->AddComponent<FingerProbe>();
  };
  FingerProbe* left = makeBox("Left", {-1.5f, 0.5f, 0});
  FingerProbe* right = makeBox("Right", {0.5f, 0.5f, 0});
  run->StepFrame();
  const bf::Vector2 leftPoint = OnScreen({-1.5f, 0.5f, 0}), rightPoint = OnScreen({0.5f, 0.5f, 0});
  // 80 pixels to the left of the Left box's centre, so a drag from here to the right starts on
  // nothing and then crosses Left before Right.
  const bf::Vector2 ground = leftPoint - bf::Vector2(80, 0);  // no collider there
  // 40 pixels past the Right box's centre, so the finger does not lift on that centre.
  const bf::Vector2 between = rightPoint + bf::Vector2(40, 0);

  ASSERT_EQ(Send(Drag(ground, between, 0.5))["ok"], true);
  EXPECT_EQ(left->enters, 1) << "entered once, however many frames the finger spent on it";
  EXPECT_EQ(right->enters, 1);
  EXPECT_EQ(left->downs + right->downs + TapProbe::taps, 0) << "moving onto a collider is not a press";

  // Pressed on the left box: that one is pressed, not entered, and hears the lift.
  ASSERT_EQ(Send(Drag(leftPoint, between, 0.3))["ok"], true);
  EXPECT_EQ(left->downs, 1);
  EXPECT_EQ(left->enters, 1);
  EXPECT_EQ(left->ups, 1);
  EXPECT_EQ(right->enters, 2) << "a new drag enters again";
  // Right was only entered during this drag. The lift goes to the collider that was pressed, not
  // to the last one crossed.
  EXPECT_EQ(right->ups, 0);

  // A finger whose press the interface took stays out of the world, and a world finger that
  // slides under the interface enters nothing there.
  const bf::Vector2 button{70, 320};
  ASSERT_EQ(Send(Drag(button, rightPoint, 0.3))["ok"], true);
  // Still 2 from the drags before: the finger ended on the Right box's point, but its press
  // belonged to the button.
  EXPECT_EQ(right->enters, 2);
  // The ray through the button's centre gives a place in the world that the button hides; 8 units
  // along it the new box stands behind the button on the screen.
  const bf::Ray underButton = bf::Camera::main()->ScreenPointToRay(button);
  FingerProbe* covered = makeBox("Covered", underButton.origin + underButton.direction * 8.0f);
  run->StepFrame();
  ASSERT_EQ(Send(Drag(ground, button, 0.3))["ok"], true);
  // The press was on the world this time, and it is the interface at the end of the way that keeps
  // the box from being entered.
  EXPECT_EQ(covered->enters, 0);
  EXPECT_EQ(Send(Json{{"op", "tap"}, {"screen", {button.x, button.y}}}.dump())["ui"], "Canvas/Go");
  // The tap before went to the button, so the box behind it was not pressed either.
  EXPECT_EQ(covered->downs, 0);
}

TEST_F(DriverInput, BadDragsAreRefusedWithoutAFrameOrAFingerLeftDown) {
  // Lets a drag name its ends by a target too. The same check of the value gives the error
  // expected for {\"probeBox\":5} below.
  bf::driver::RegisterTapTarget("probeBox", [this](const Json& value) {
    if (!value.is_boolean()) throw bf::driver::CommandError("\"probeBox\" must be true");
    return BoxOnScreen();
  });
  // Covers a missing end, a wrong form, a point off the screen, a bad target and a bad time. The
  // time may be 0 to 30 s, so -0.1 and 31 are both refused.
  const struct {
    const char* command;
    const char* says;
  } refused[] = {
      {R"({"op":"drag","to":[10,10]})", "missing \"from\""},
      {R"({"op":"drag","from":[10,10]})", "missing \"to\""},
      {R"({"op":"drag","from":"here","to":[10,10]})", "\"from\" must be [x, y]"},
      {R"({"op":"drag","from":[10,10],"to":[10]})", "\"to\" must be [x, y]"},
      {R"({"op":"drag","from":[10,10],"to":[640,10]})", "\"to\" [640,10] is outside the 640x360 screen"},
      {R"({"op":"drag","from":[10,-1],"to":[10,10]})", "\"from\" [10,-1] is outside the 640x360 screen"},
      {R"({"op":"drag","from":{"nowhere":1},"to":[10,10]})", "\"from\" must be [x, y] or an object with one target"},
      {R"({"op":"drag","from":{"probeBox":true,"screen":[1,1]},"to":[10,10]})", "an object with one target"},
      {R"({"op":"drag","from":{"probeBox":5},"to":[10,10]})", "\"probeBox\" must be true"},
      {R"({"op":"drag","from":[10,10],"to":[20,20],"seconds":-0.1})", "\"seconds\" of a drag must be from 0 to 30"},
      {R"({"op":"drag","from":[10,10],"to":[20,20],"seconds":31})", "\"seconds\" of a drag must be from 0 to 30"},
      {R"({"op":"drag","from":[10,10],"to":[20,20],"seconds":"slow"})", "\"seconds\" must be a number"},
  };
  // One count for the whole list: a single frame run by any of the refused drags would show.
  const long before = Frame();
  for (const auto& c : refused) {
    const Json reply = Send(c.command);
    EXPECT_EQ(reply["ok"], false) << c.command;
    EXPECT_NE(reply.value("error", "").find(c.says), std::string::npos) << c.command << " → " << reply.dump();
  }
  EXPECT_EQ(Frame(), before) << "a refused drag runs no frame";
  EXPECT_FALSE(bf::Input::anyPointerDown());

  // The session goes on; a target names an end as a tap's does, and no time still moves once.
  const Json reply = Send(R"({"op":"drag","from":{"probeBox":true},"to":[300,100],"seconds":0})");
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  // 0 s would give no frames of moving, yet the finger still has to reach its end, so one is run
  // after the press.
  EXPECT_EQ(reply["frames"], 2) << "pressed in one frame, moved and lifted in the next";
  // The drags refused before did not press the box, so this one's press is the only one counted.
  EXPECT_EQ(TapProbe::taps, 1) << "the drag was pressed on the box";
}

TEST_F(DriverInput, AxesAreHeldUntilChangedAndLettingGoHandsThemBack) {
  Json reply = Send(R"({"op":"axis","h":-0.5,"v":1})");
  EXPECT_EQ(reply, Json::parse(R"({"ok":true,"horizontal":-0.5,"vertical":1.0})"));
  // Lets half a second of frames pass, so an axis that lasted only for the frame of its command
  // would have gone back to 0.
  session->Wait(0.5);
  EXPECT_FLOAT_EQ(bf::Input::GetAxis("Horizontal"), -0.5f) << "held across frames";
  EXPECT_FLOAT_EQ(bf::Input::GetAxis("Vertical"), 1.0f);
  // Both at 0 lets go of the axes. The D key then shows the difference: if 0 were still being
  // held, the axis would read 0 and not 1.
  Send(R"({"op":"axis","h":0,"v":0})");
  bf::Input::KeyDown(bf::KeyCode::D);
  EXPECT_FLOAT_EQ(bf::Input::GetAxis("Horizontal"), 1.0f) << "at rest the keys count again";
  // The key's state is static like the axes, so it is lifted again before the test goes on.
  bf::Input::KeyUp(bf::KeyCode::D);

  // The range is -1 to 1, so -1.01 is refused as well as 1.5, and both axes have to be given as
  // numbers.
  for (const char* bad : {R"({"op":"axis","h":1.5,"v":0})", R"({"op":"axis","h":0})", R"({"op":"axis","h":"left","v":0})",
                          R"({"op":"axis","h":0,"v":-1.01})"}) {
    const Json refused = Send(bad);
    EXPECT_EQ(refused["ok"], false) << bad;
    EXPECT_FLOAT_EQ(bf::Input::GetAxis("Vertical"), 0.0f) << bad << ": a refused axis changes nothing";
  }
}

TEST_F(DriverInput, LabelsArePublishedByFieldNameThenByObjectName) {
  Json labels = Send(R"({"op":"state"})")["labels"];
  EXPECT_EQ(labels, Json::parse(R"({"Caption":"Go!"})")) << "an inactive label is not reported";
  // The label is looked up when it is asked for, and a source may give null when its object is not
  // there.
  bf::driver::PublishLabel("goCaption", [this]() -> bf::Text* {
    auto* caption = run->engine().activeScene().FindPath("Canvas/Go/Caption");
    return caption ? caption->GetComponent<bf::Text>() : nullptr;
  });
  labels = Send(R"({"op":"state"})")["labels"];
  // The same text was reported as Caption before. Once it is published it appears under goCaption
  // only, so a script does not see it twice.
  EXPECT_EQ(labels, Json::parse(R"({"goCaption":"Go!"})")) << "a published label is reported once, by its field";
  // The first source captures this fixture, which ends with the test, so one that gives no label
  // is published under the same name.
  bf::driver::PublishLabel("goCaption", [] { return nullptr; });
}

TEST_F(DriverInput, TheDialogIsNullUntilTheDialogsGiveTheirSource) {
  // The game's own dialogs give a source of their own; it is put back afterwards.
  const auto gameSource = bf::driver::DialogSource();
  bf::driver::SetDialogSource({});
  EXPECT_TRUE(Send(R"({"op":"state"})")["dialog"].is_null());
  bf::driver::SetDialogSource([] { return Json{{"title", "No Units"}, {"message", "Place one."}}; });
  EXPECT_EQ(Send(R"({"op":"state"})")["dialog"]["title"], "No Units");
  // An empty source has to bring back null and not leave the last dialog's text in the state.
  bf::driver::SetDialogSource({});
  EXPECT_TRUE(Send(R"({"op":"state"})")["dialog"].is_null());
  bf::driver::SetDialogSource(gameSource);
}

}  // namespace

// These stand outside the unnamed namespace, whose types can still be named here without a
// qualifier.
BF_COMPONENT(TapProbe) {}
BF_COMPONENT(FingerProbe) {}
BF_COMPONENT(DragRecorder) {}
