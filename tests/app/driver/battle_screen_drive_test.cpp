// A battle played through the driver's commands on the real game content: cells and hero cells
// tapped through the pointer path, the unit bar pressed, the battle started.
#include <gtest/gtest.h>

#include <memory>

#include "desert_driver_fixture.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/math.h"

namespace {

using Json = bf::driver::Json;

class DriverBattleScreen : public bftest::DesertDriver {
 protected:
  void StartAtLevel(int currentLevel, int width = 1080, int height = 1920) {
    StartDesert(width, height);
    if (!run) return;
    ASSERT_EQ(Send(R"({"op":"prefs","set":{"currentLevel":)" + std::to_string(currentLevel) + "}}")["ok"], true);
    // The level is set up from the saved level at scene load.
    bf::SceneManager::LoadScene("Desert");
    session->Wait(0.1);
  }
};

TEST_F(DriverBattleScreen, TroopAndHeroCellsAreTappedAsAFingerWould) {
  StartAtLevel(3);
  Json reply = Send(R"({"op":"tap","cell":[0,0]})");
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_TRUE(reply["ui"].is_null()) << "the interface must not cover a cell: " << reply.dump();
  EXPECT_EQ(State()["players"], 1);

  ASSERT_EQ(Send(R"({"op":"press","action":"CharacterButton.SelectHero"})")["ok"], true);
  reply = Send(R"({"op":"tap","heroCell":1})");
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_TRUE(reply["ui"].is_null()) << reply.dump();
  Json state = State();
  EXPECT_EQ(state["players"], 2);
  EXPECT_EQ(state["selectedHero"], 0);

  ASSERT_EQ(Send(R"({"op":"press","action":"GameUIManager.StartBattle"})")["ok"], true);
  state = Send(R"({"op":"waitFor","until":"battleStarted","timeout":1})");
  EXPECT_EQ(state["met"], true) << state.dump();
  EXPECT_EQ(state["labels"]["levelsTextTmp"], "Level 4");
  Send(R"({"op":"wait","seconds":0.1})");
  reply = Send(R"({"op":"tap","cell":[0,0]})");
  EXPECT_EQ(reply["ok"], false) << "the grid is gone once the battle starts";
}

// A finger dragged along a row of the 4 x 4 grid places a troop on every cell it crosses; along
// a row longer than the budget it fills what the coins pay for and stops with "Out of coins".
TEST_F(DriverBattleScreen, ADragAcrossFreeCellsFillsEachOne) {
  StartAtLevel(3);
  ASSERT_EQ(Send(R"({"op":"tap","cell":[1,2]})")["ok"], true);  // one taken already
  const int budget = State()["budget"].get<int>();
  Json reply = Send(R"({"op":"drag","from":{"cell":[1,0]},"to":{"cell":[1,3]},"seconds":0.5})");
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  Json state = State();
  EXPECT_EQ(state["players"], 4) << "each of the row's four cells holds one troop";
  EXPECT_EQ(state["budget"], budget - 3 * 20) << "three new swordsmen, each at its price";
  EXPECT_TRUE(state["dialog"].is_null());

  // Every row of the grid in one sweep, with coins for only part of it.
  const int afford = state["budget"].get<int>() / 20;
  for (int i = 0; i < 4; ++i) {
    const std::string row = std::to_string(i);
    Send(R"({"op":"drag","from":{"cell":[)" + row + R"(,0]},"to":{"cell":[)" + row + R"(,3]},"seconds":0.4})");
  }
  state = State();
  EXPECT_EQ(state["players"], 4 + afford) << state.dump();
  EXPECT_LT(state["budget"].get<int>(), 20);
  ASSERT_TRUE(state["dialog"].is_object()) << "the refusal is told";
  EXPECT_EQ(state["dialog"]["title"], "Out of coins");
}

// Clearing the grid destroys its units at the end of the press's frame; the press replies after
// that frame, so the next tap meets the freed cell, not the unit that stood on it.
TEST_F(DriverBattleScreen, ACellTappedRightAfterClearingTheGridTakesANewUnit) {
  StartAtLevel(3);
  const Json first = Send(R"({"op":"tap","cell":[0,0]})");
  ASSERT_EQ(first["ok"], true) << first.dump();
  ASSERT_TRUE(first["object"].is_string()) << first.dump();
  ASSERT_EQ(State()["players"], 1);
  ASSERT_EQ(Send(R"({"op":"press","action":"GameUIManager.ClearGrid"})")["ok"], true);
  EXPECT_EQ(State()["players"], 0) << "the press's frame removed the unit";
  const Json again = Send(R"({"op":"tap","cell":[0,0]})");
  EXPECT_EQ(again["object"], first["object"]) << again.dump();
  EXPECT_EQ(State()["players"], 1);
}

TEST_F(DriverBattleScreen, EveryCellOfTheLargestGridIsReachableInBothOrientations) {
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1920, 1080}, std::pair{2048, 1536}}) {
    StartAtLevel(7, w, h);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const Json reply = Send(R"({"op":"tap","cell":[)" + std::to_string(i) + "," + std::to_string(j) + "]}");
        EXPECT_EQ(reply["ok"], true) << w << "x" << h << " cell " << i << "," << j << ": " << reply.dump();
        EXPECT_TRUE(reply["ui"].is_null()) << w << "x" << h << " cell " << i << "," << j << " is covered: " << reply.dump();
        // Cleared again so the budget never runs out.
        EXPECT_EQ(Send(R"({"op":"press","action":"GameUIManager.ClearGrid"})")["ok"], true);
      }
    for (int k = 0; k < 2; ++k) {
      const Json reply = Send(R"({"op":"tap","heroCell":)" + std::to_string(k) + "}");
      EXPECT_TRUE(reply["ui"].is_null()) << w << "x" << h << " hero cell " << k << " is covered: " << reply.dump();
    }
    TearDown();
  }
}

// The battle scene carries the camera rig: the joystick is covered during placement, then pans
// the rig along +x for forward and -z for right, and the first movement closes the first-battle hint.
TEST_F(DriverBattleScreen, TheJoystickPansTheCameraRigOnceTheBattleHasStarted) {
  StartAtLevel(3);
  bf::Scene& scene = bf::SceneManager::GetActiveScene();
  bf::GameObject* rig = scene.FindPath("Camera Rig");
  bf::GameObject* camera = scene.FindPath("Camera Rig/Main Camera");
  bf::GameObject* hint = scene.FindPath("Level Setup/Battle Screen/Battle Canvas/Hints/First Battle Hint");
  ASSERT_TRUE(rig && camera && hint);
  const float placementPitch = camera->transform().eulerAngles().x;
  ASSERT_GT(placementPitch, 20.0f) << "placement looks down on the grid";

  // A force that lasts past the readings below.
  for (const char* cell : {"[0,0]", "[0,1]", "[0,2]", "[0,3]", "[1,0]", "[1,1]"})
    ASSERT_EQ(Send(std::string(R"({"op":"tap","cell":)") + cell + "}")["ok"], true) << cell;
  ASSERT_EQ(Send(R"({"op":"axis","h":0,"v":1})")["ok"], true);
  Send(R"({"op":"wait","seconds":0.5})");
  EXPECT_EQ(rig->transform().position(), bf::Vector3(0, 0, 0)) << "the covered joystick reads nothing";

  ASSERT_EQ(Send(R"({"op":"axis","h":0,"v":0})")["ok"], true);
  ASSERT_EQ(Send(R"({"op":"press","action":"GameUIManager.StartBattle"})")["ok"], true);
  EXPECT_TRUE(hint->activeSelf()) << "the very first battle shows the joystick hint";
  Send(R"({"op":"wait","seconds":1.2})");
  EXPECT_LT(camera->transform().eulerAngles().x, placementPitch - 10.0f) << "the glide levels the view";
  EXPECT_LT(camera->transform().position().y, 36.0f);
  EXPECT_EQ(rig->transform().position(), bf::Vector3(0, 0, 0)) << "the glide moves the camera, not the rig";

  // Up pans into the view (towards the enemy), right to the view's right, at a useful speed.
  auto flat = [](bf::Vector3 v) {
    v.y = 0;
    return glm::normalize(v);
  };
  const bf::Vector3 ahead = flat(camera->transform().forward()), side = flat(camera->transform().right());
  bf::Vector3 from = rig->transform().position();
  ASSERT_EQ(Send(R"({"op":"axis","h":0,"v":1})")["ok"], true);
  Send(R"({"op":"wait","seconds":0.5})");
  bf::Vector3 moved = rig->transform().position() - from;
  EXPECT_GT(glm::dot(moved, ahead), 5.0f) << "half a second of full stick crosses a good part of the field";
  EXPECT_NEAR(glm::dot(moved, side), 0.0f, 1e-3f);
  EXPECT_FALSE(hint->activeSelf()) << "moving the joystick closes the hint";
  Send(R"({"op":"wait","seconds":5})");
  EXPECT_GE(rig->transform().position().x, -30.0f - 1e-3f) << "the rig stays inside its rectangle";

  from = rig->transform().position();
  ASSERT_EQ(Send(R"({"op":"axis","h":1,"v":0})")["ok"], true);
  Send(R"({"op":"wait","seconds":0.5})");
  moved = rig->transform().position() - from;
  EXPECT_GT(glm::dot(moved, side), 5.0f);
  ASSERT_EQ(Send(R"({"op":"axis","h":0,"v":0})")["ok"], true);
  const bf::Vector3 released = rig->transform().position();
  Send(R"({"op":"wait","seconds":0.5})");
  EXPECT_EQ(rig->transform().position(), released) << "the view stops when the stick is let go";
  // The end panel covers the joystick; the battle must still be on for the readings above.
  EXPECT_EQ(State()["battleOver"], false);
  EXPECT_FLOAT_EQ(rig->transform().position().y, 0.0f);
}

TEST_F(DriverBattleScreen, BadCellsAreRefusedWithWhatTheGridHas) {
  StartAtLevel(0);
  for (const char* bad : {R"({"op":"tap","cell":[2,0]})", R"({"op":"tap","cell":[0]})", R"({"op":"tap","cell":"a"})",
                          R"({"op":"tap","heroCell":0})", R"({"op":"tap","heroCell":-1})", R"({"op":"tap","heroCell":1.5})"}) {
    const Json reply = Send(bad);
    EXPECT_EQ(reply["ok"], false) << bad;
    EXPECT_TRUE(reply.contains("error")) << bad;
  }
  EXPECT_EQ(State()["players"], 0);
}

}  // namespace
