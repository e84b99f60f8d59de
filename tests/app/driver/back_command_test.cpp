// The driver's back key on the real battle scene: one press, one frame, and the reply shows what
// the press did.
#include <gtest/gtest.h>

#include <memory>

#include "../../platform/store/store_fixture.h"
#include "app/driver/driver_loop.h"
#include "app/launch.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace {

using Json = bf::driver::Json;

class DriverBackKey : public ::testing::Test {
 protected:
  bftest::TempFolder folder;
  std::unique_ptr<bf::app::GameRun> run;
  std::unique_ptr<bf::driver::Session> session;

  void SetUp() override {
    bf::Debug::SetEcho(false);
    bf::app::GameOptions options;
    options.assets = BF_SOURCE_ASSETS_DIR;
    options.dataDir = folder.path();
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    options.scene = "Desert";
    std::string error;
    run = bf::app::GameRun::Start(options, error);
    ASSERT_TRUE(run) << error;
    session = std::make_unique<bf::driver::Session>(*run);
    session->Wait(0.1);
  }
  void TearDown() override {
    session.reset();
    run.reset();
    bf::Screen::SetSize(1920, 1080);
    bf::Debug::SetEcho(true);
  }
  Json Send(const std::string& line) { return bf::driver::Answer(line, *session); }
  // Presses back and checks that exactly one frame ran for it.
  Json Back() {
    const double before = Send(R"({"op":"state"})")["unscaledTime"].get<double>();
    Json reply = Send(R"({"op":"back"})");
    EXPECT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_NEAR(reply["unscaledTime"].get<double>() - before, bf::app::GameRun::kFrameSeconds, 1e-6);
    return reply;
  }
};

TEST_F(DriverBackKey, AsksToGiveUpDuringPlacementAndPausesAndResumesTheBattle) {
  Json reply = Back();
  ASSERT_TRUE(reply["dialog"].is_object()) << reply.dump();
  EXPECT_EQ(reply["dialog"]["title"], "GIVE UP?");
  EXPECT_EQ(reply["dialog"]["message"], "Are you sure you want to return to main menu?");
  EXPECT_TRUE(Back()["dialog"].is_null()) << "the second press answers no";

  ASSERT_EQ(Send(R"({"op":"tap","cell":[0,0]})")["ok"], true);
  ASSERT_EQ(Send(R"({"op":"press","action":"GameUIManager.StartBattle"})")["ok"], true);
  session->Wait(0.1);
  reply = Back();
  EXPECT_EQ(reply["battleStarted"], true);
  EXPECT_EQ(reply["timeScale"], 0.0);
  EXPECT_EQ(Back()["timeScale"], 1.0);
}

TEST_F(DriverBackKey, ThePressIsReleasedBeforeTheReply) {
  Back();
  EXPECT_FALSE(bf::Input::GetKey(bf::KeyCode::Back)) << "a held key would never press again";
  session->Wait(0.1);
  EXPECT_EQ(Send(R"({"op":"state"})")["dialog"]["title"], "GIVE UP?") << "one press, one answer";
}

}  // namespace
