// The driver's back key on the real battle scene: one press, one frame, and the reply shows what
// the press did.
#include <gtest/gtest.h>

#include "desert_driver_fixture.h"
#include "platform/input/input.h"

namespace {

using Json = bf::driver::Json;

class DriverBackKey : public bftest::DesertDriver {
 protected:
  void SetUp() override {
    StartDesert(1080, 1920);
    session->Wait(0.1);
  }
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
