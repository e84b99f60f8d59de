// The driver's fingers on a running game in this process: the same commands a script sends,
// answered by the real driver, on a field with a button and a box.
#include <gtest/gtest.h>

#include <memory>

#include "app/driver/driver_loop.h"
#include "app/driver/screen_hooks.h"
#include "app/launch.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_action.h"
#include "play_fixture.h"

namespace {

using bf::driver::Json;

int goPresses = 0;

// Counts the taps that reach its collider.
class TapProbe : public bf::Component {
 public:
  static inline int taps = 0;
  void OnPointerDown() override { ++taps; }
};

const bool kRegistered = [] {
  bf::UiActions::Register("Probe.Go", [](bf::GameObject&) { ++goPresses; });
  return true;
}();

class DriverInput : public ::testing::Test {
 protected:
  bftest::PlayProject project{"Probe.Go"};
  std::unique_ptr<bf::app::GameRun> run;
  std::unique_ptr<bf::driver::Session> session;

  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    bf::Debug::SetEcho(false);
    goPresses = 0;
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
    run->engine().activeScene().FindPath("Box")->AddComponent<TapProbe>();
    run->StepFrame();
  }
  void TearDown() override {
    bf::Input::ClearAxisOverride();
    session.reset();
    run.reset();
    bf::Screen::SetSize(1920, 1080);
    bf::Debug::SetEcho(true);
  }
  Json Send(const std::string& line) { return bf::driver::Answer(line, *session); }
  bf::Vector2 BoxOnScreen() {
    const bf::Vector3 p = bf::Camera::main()->WorldToScreenPoint(bf::Vector3(3, 0.5f, 0));
    return {p.x, p.y};
  }
};

TEST_F(DriverInput, ButtonsListsTheVisibleButtonWithItsActionAndRectangle) {
  const Json reply = Send(R"({"op":"buttons"})");
  ASSERT_TRUE(reply["ok"]) << reply.dump();
  ASSERT_EQ(reply["buttons"].size(), 1u) << reply.dump();
  const Json& button = reply["buttons"][0];
  EXPECT_EQ(button["action"], "Probe.Go");
  EXPECT_EQ(button["object"], "Canvas/Go");
  // Top-left corner, 10 pixels in, in pixels from the lower-left corner of a 640 x 360 screen.
  EXPECT_NEAR(button["rect"]["x"].get<double>(), 10, 0.5);
  EXPECT_NEAR(button["rect"]["y"].get<double>(), 360 - 10 - 60, 0.5);
  EXPECT_NEAR(button["rect"]["width"].get<double>(), 120, 0.5);
  EXPECT_NEAR(button["rect"]["height"].get<double>(), 60, 0.5);
}

TEST_F(DriverInput, PressRunsTheButtonsActionAndRefusesWhatIsNotThere) {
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
    EXPECT_NE(reply.value("error", "").find(c.says), std::string::npos) << c.command << " → " << reply.dump();
  }
  EXPECT_EQ(goPresses, 2) << "a refused press presses nothing";
}

TEST_F(DriverInput, ATapOnTheButtonIsTakenByTheInterface) {
  const Json reply = Send(R"({"op":"tap","screen":[70, 320]})");
  ASSERT_TRUE(reply["ok"]) << reply.dump();
  EXPECT_EQ(goPresses, 1);
  EXPECT_EQ(TapProbe::taps, 0);
  EXPECT_EQ(reply["ui"], "Canvas/Go");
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
  EXPECT_TRUE(miss["object"].is_null()) << miss.dump();
  EXPECT_EQ(TapProbe::taps, 1);
}

TEST_F(DriverInput, TapTargetsThatFeaturesRegisterAreTappedThroughTheSamePath) {
  bf::driver::RegisterTapTarget("probeBox", [this](const Json& value) {
    if (!value.is_boolean()) throw bf::driver::CommandError("\"probeBox\" must be true");
    return BoxOnScreen();
  });
  EXPECT_EQ(Send(R"({"op":"tap","probeBox":true})")["object"], "Box");
  EXPECT_EQ(TapProbe::taps, 1);
  EXPECT_EQ(Send(R"({"op":"tap","probeBox":3})")["error"], "\"probeBox\" must be true");
  EXPECT_NE(Send(R"({"op":"tap","probeBox":true,"screen":[1,1]})")["error"].get<std::string>().find("one target"),
            std::string::npos);
  EXPECT_EQ(TapProbe::taps, 1);
}

TEST_F(DriverInput, BadTapsAreRefusedAndTouchNothing) {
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
  EXPECT_EQ(goPresses + TapProbe::taps, 0);
}

TEST_F(DriverInput, AxesAreHeldUntilChangedAndLettingGoHandsThemBack) {
  Json reply = Send(R"({"op":"axis","h":-0.5,"v":1})");
  EXPECT_EQ(reply, Json::parse(R"({"ok":true,"horizontal":-0.5,"vertical":1.0})"));
  session->Wait(0.5);
  EXPECT_FLOAT_EQ(bf::Input::GetAxis("Horizontal"), -0.5f) << "held across frames";
  EXPECT_FLOAT_EQ(bf::Input::GetAxis("Vertical"), 1.0f);
  Send(R"({"op":"axis","h":0,"v":0})");
  bf::Input::KeyDown(bf::KeyCode::D);
  EXPECT_FLOAT_EQ(bf::Input::GetAxis("Horizontal"), 1.0f) << "at rest the keys count again";
  bf::Input::KeyUp(bf::KeyCode::D);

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
  bf::driver::PublishLabel("goCaption", [this]() -> bf::Text* {
    auto* caption = run->engine().activeScene().FindPath("Canvas/Go/Caption");
    return caption ? caption->GetComponent<bf::Text>() : nullptr;
  });
  labels = Send(R"({"op":"state"})")["labels"];
  EXPECT_EQ(labels, Json::parse(R"({"goCaption":"Go!"})")) << "a published label is reported once, by its field";
  bf::driver::PublishLabel("goCaption", [] { return nullptr; });
}

TEST_F(DriverInput, TheDialogIsNullUntilTheDialogsGiveTheirSource) {
  // The game's own dialogs give a source of their own; it is put back afterwards.
  const auto gameSource = bf::driver::DialogSource();
  bf::driver::SetDialogSource({});
  EXPECT_TRUE(Send(R"({"op":"state"})")["dialog"].is_null());
  bf::driver::SetDialogSource([] { return Json{{"title", "No Units"}, {"message", "Place one."}}; });
  EXPECT_EQ(Send(R"({"op":"state"})")["dialog"]["title"], "No Units");
  bf::driver::SetDialogSource({});
  EXPECT_TRUE(Send(R"({"op":"state"})")["dialog"].is_null());
  bf::driver::SetDialogSource(gameSource);
}

}  // namespace

BF_COMPONENT(TapProbe) {}
