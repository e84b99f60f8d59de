/*
 * Runs battle scenes to check when the beginner's hints appear and when they leave. The joystick
 * hint depends on the saved "FirstTime" key, the start of the battle and the stick. The pointing
 * hand depends on the level and a delay after loading. The tests drive both through the shared
 * battle world, pushing the stick by an axis override, and then read the state of the hint
 * objects. The last test moves a camera rig by itself, outside any battle.
 */
#include "screens/tutorial_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle_screen_world.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "screens/character_tutorial_manager.h"
#include "screens/tutorial_camera.h"

namespace {

using screens_test::BattleScreenWorld;

class HintTest : public BattleScreenWorld {
 protected:
  // The override is set through static calls and not held by the fixture, so without this a stick
  // left pushed would still be pushed in the next test.
  ~HintTest() override { bf::Input::ClearAxisOverride(); }
  static bf::GameObject* Hints() { return &Screen().transform().Find("Hints")->gameObject(); }
  static bf::Handle<bf::GameObject> Hint() {
    return bf::Handle<bf::GameObject>(&Screen().transform().Find("Hints/First Battle Hint")->gameObject());
  }
  static bf::GameObject* Hand() { return &Screen().transform().Find("Hints/Pointing Hand")->gameObject(); }
  static CharacterTutorialManager* HandHint() { return Hints()->GetComponent<CharacterTutorialManager>(); }
};

TEST_F(HintTest, TheFirstBattleEverShowsTheJoystickHintUntilTheStickMoves) {
  LoadLevel(0);
  const auto hint = Hint();
  ASSERT_TRUE(hint);
  EXPECT_FALSE(hint->activeSelf());
  PlaceAndStart();
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_TRUE(bf::PlayerPrefs::HasKey("FirstTime"));
  Frames(30);
  EXPECT_TRUE(hint->activeSelf()) << "nothing moved yet";
  bf::Input::SetAxisOverride(0.5f, 0);
  Frames(2);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_FALSE(TutorialManager::Instance);
}

// The end of the battle takes the hint down without any stick movement, and the key is still
// saved, so the hint counts as used.
TEST_F(HintTest, AHintStillUpWhenTheBattleEndsMakesWayForTheEndPanel) {
  LoadLevel(0);
  PlaceAndStart();
  ASSERT_TRUE(Hint()->activeSelf());
  KillEveryPlayer();
  Frames(1);
  EXPECT_FALSE(Hint()->activeSelf());
  EXPECT_TRUE(bf::PlayerPrefs::HasKey("FirstTime"));
}

TEST_F(HintTest, LaterBattlesShowNoHintAndTheHintLeaves) {
  // The key's presence marks the first battle as past; the joystick hint then stays hidden and its
  // manager is gone after a frame.
  bf::PlayerPrefs::SetInt("FirstTime", 1);
  LoadLevel(1);
  PlaceAndStart();
  Frames(1);
  EXPECT_FALSE(Hint()->activeSelf());
  EXPECT_FALSE(TutorialManager::Instance);
}

TEST_F(HintTest, AStickMovedBeforeTheBattleDoesNotUseTheHintUp) {
  LoadLevel(0);
  bf::Input::SetAxisOverride(0, 1);
  Frames(5);
  // The stick is released before the start, so only a remembered earlier movement could hide the
  // hint, and none may be remembered.
  bf::Input::ClearAxisOverride();
  PlaceAndStart();
  EXPECT_TRUE(Hint()->activeSelf());
}

struct HandCase {
  int level;
  int pointedButton;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HandCase. It makes a failing case print its level and button.
void PrintTo(const HandCase& c, std::ostream* out) {
  *out << "level " << c.level << ", points at button " << c.pointedButton;
}

class PointingHandTest : public HintTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(PointingHandTest, TheHandPointsAtTheNewestUnlockedTroopAfterASecond) {
  LoadLevel(GetParam().level);
  ASSERT_NE(Hand(), nullptr);
  EXPECT_FALSE(Hand()->activeSelf());
  // Just past the one-second delay; the check before it shows that the hand starts hidden.
  Seconds(1.1f);
  ASSERT_TRUE(Hand()->activeSelf());
  const auto& button = Screen().charBtns.at(static_cast<size_t>(GetParam().pointedButton));
  EXPECT_EQ(HandHint()->target(), button->gameObject().GetComponent<bf::Button>());
  Frames(1);
  const bf::Rect at = bf::RectTransform::Of(button->gameObject()).screenRect();
  const bf::Rect hand = bf::RectTransform::Of(*Hand()).screenRect();
  // Beside the button, never over its picture or price, and wholly on the screen.
  const bool beside = hand.x >= at.x + at.width || hand.x + hand.width <= at.x;
  EXPECT_TRUE(beside) << "the hand covers the button: hand x " << hand.x << ".." << hand.x + hand.width
                      << ", button x " << at.x << ".." << at.x + at.width;
  // Takes the smaller of the gaps at the two sides, so the hand may stand left or right. For a
  // button 100 wide the gap must be under 20.
  EXPECT_LT(std::min(std::abs(hand.x - (at.x + at.width)), std::abs(hand.x + hand.width - at.x)), at.width * 0.2f)
      << "the hand stands right next to the button it points at";
  EXPECT_NEAR(hand.y + hand.height / 2, at.y + at.height / 2, 1.0f);
  EXPECT_GE(hand.x, 0);
  EXPECT_LE(hand.x + hand.width, static_cast<float>(bf::Screen::width()));
}

INSTANTIATE_TEST_SUITE_P(Levels, PointingHandTest,
                         ::testing::Values(HandCase{0, 0}, HandCase{2, 2}, HandCase{4, 4}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(HintTest, PressingThePointedButtonHidesTheHand) {
  LoadLevel(2);
  Seconds(1.1f);
  ASSERT_TRUE(Hand()->activeSelf());
  HandHint()->target()->Press();
  EXPECT_FALSE(Hand()->activeSelf());
}

TEST_F(HintTest, StartingTheBattleHidesTheHand) {
  LoadLevel(2);
  Seconds(1.1f);
  ASSERT_TRUE(Hand()->activeSelf());
  PlaceAndStart();
  EXPECT_FALSE(Hand()->activeSelf());
}

TEST_F(HintTest, ALevelNotListedShowsNoHand) {
  // Level 6 has no hand, and the wait is longer than the delay, so a late hand would be seen.
  LoadLevel(6);
  Seconds(1.5f);
  EXPECT_FALSE(Hand()->activeSelf());
}

TEST_F(HintTest, TheTutorialCameraPansAgainstTheStickWithinItsLimits) {
  LoadLevel(0);
  bf::GameObject* rig = bf::CreateGameObject("Rig");
  rig->transform().setPosition({0, 10, 0});
  auto* pan = bf::CreateGameObject("Tutorial Camera")->AddComponent<TutorialCamera>();
  pan->minX = -3;
  pan->maxX = 3;
  pan->minZ = -2;
  pan->maxZ = 2;
  pan->sensitivity = 6;
  // The component moves this rig and not its own object, so the positions are read from the rig.
  pan->_mainCamParent.reset(rig);
  bf::Input::SetAxisOverride(1, 1);
  Frames(1);
  const bf::Vector3 first = rig->transform().position();
  EXPECT_LT(first.x, 0);
  EXPECT_LT(first.z, 0);
  EXPECT_FLOAT_EQ(first.y, 10);
  // Long enough to reach the limits from the origin: a push to (1, 1) ends at the minimum corner,
  // x -3 and z -2.
  Seconds(10);
  EXPECT_NEAR(rig->transform().position().x, -3, 1e-3f);
  EXPECT_NEAR(rig->transform().position().z, -2, 1e-3f);
  // Only x is pushed back, so x crosses to its maximum of 3 while z has to stay at the limit it
  // had reached.
  bf::Input::SetAxisOverride(-1, 0);
  Seconds(10);
  EXPECT_NEAR(rig->transform().position().x, 3, 1e-3f);
  EXPECT_NEAR(rig->transform().position().z, -2, 1e-3f);
}

}  // namespace
