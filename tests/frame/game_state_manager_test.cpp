/*
 * Checks how the battle flags and the joystick's ray caster follow the events raised on the event
 * hub. The fixture builds a hub, a switched-off ray caster and a state manager in one engine, then
 * runs the start-up hooks; a test raises a battle event and reads the flags back from the manager.
 * The parameterised cases end a battle with and without a start before it. Two tests outside the
 * fixture make their own engine, one with no joystick and one wired from a scene file.
 */
#include "frame/game_state_manager.h"

#include <gtest/gtest.h>

#include "frame/event_manager.h"
#include "frame_test_support.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic_raycaster.h"

namespace {

class GameStateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_test::Build("EventManager", [](bf::GameObject& o) { o.AddComponent<EventManager>(); });
    // Switched off before its creation hooks run, so a ray caster found enabled later was enabled
    // by the battle start.
    joystick = frame_test::Build("JoystickCanvas", [](bf::GameObject& o) {
                 o.AddComponent<bf::GraphicRaycaster>()->setEnabled(false);
               })->GetComponent<bf::GraphicRaycaster>();
    state = frame_test::Build("GameState", [this](bf::GameObject& o) {
              o.AddComponent<GameStateManager>()->joystickRaycaster = joystick;
            })->GetComponent<GameStateManager>();
    // Runs the start-up hooks now, without stepping a frame, so the test body meets a manager that
    // has already started.
    engine.RunPendingStarts();
  }

  bf::Engine engine;
  bf::GraphicRaycaster* joystick = nullptr;
  GameStateManager* state = nullptr;
};

TEST_F(GameStateManagerTest, StartsPlacingWithTheJoystickLeftAsTheSceneSetIt) {
  EXPECT_EQ(GameStateManager::Instance.get(), state);
  EXPECT_FALSE(state->battleStarted);
  EXPECT_FALSE(state->battleOver);
  EXPECT_FALSE(joystick->enabled());
}

TEST_F(GameStateManagerTest, BattleStartEnablesTheJoystickAndAgainChangesNothing) {
  EventManager::Instance->OnBattleStart.Raise();
  EXPECT_TRUE(state->battleStarted);
  EXPECT_FALSE(state->battleOver);
  EXPECT_TRUE(joystick->enabled());

  EventManager::Instance->OnBattleStart.Raise();
  EXPECT_TRUE(state->battleStarted);
  EXPECT_FALSE(state->battleOver);
  EXPECT_TRUE(joystick->enabled());
}

struct EndCase {
  const char* name;
  bool startFirst;
  bool won;
  bool lost;
};
// GoogleTest finds this by its name and argument types, and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class BattleEnd : public GameStateManagerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BattleEnd, SetsBattleOverAndKeepsBattleStarted) {
  const EndCase& c = GetParam();
  if (c.startFirst) EventManager::Instance->OnBattleStart.Raise();
  // Separate ifs, not a choice: a case with both flags set raises the win first and the loss after
  // it, and the battle must still read as over.
  if (c.won) EventManager::Instance->OnBattleWon.Raise();
  if (c.lost) EventManager::Instance->OnBattleLost.Raise();
  EXPECT_TRUE(state->battleOver);
  EXPECT_EQ(state->battleStarted, c.startFirst);
  EXPECT_EQ(joystick->enabled(), c.startFirst);  // only the battle start touches the joystick
}

INSTANTIATE_TEST_SUITE_P(Events, BattleEnd,
                         ::testing::Values(EndCase{"WonWhileFighting", true, true, false},
                                           EndCase{"LostWhileFighting", true, false, true},
                                           EndCase{"WonThenLostWithinTheVictoryDelay", true, true, true},
                                           EndCase{"WonBeforeAnyStart", false, true, false},
                                           EndCase{"LostBeforeAnyStart", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The component is added without a ray caster, so the field stays unset and the battle start has
// to set its flag without one.
TEST(GameStateManagerAlone, StartWithoutAJoystickStillReleasesTheArmies) {
  bf::Engine engine;
  frame_test::Build("EventManager", [](bf::GameObject& o) { o.AddComponent<EventManager>(); });
  auto* state = bf::CreateGameObject("GameState")->AddComponent<GameStateManager>();
  engine.RunPendingStarts();
  EventManager::Instance->OnBattleStart.Raise();
  EXPECT_TRUE(state->battleStarted);
}

// The manager names the joystick by its object name, and that object comes later in the file, so
// the reference has to resolve to something listed after it.
TEST(GameStateManagerAlone, SceneFileWiresTheJoystickRayCaster) {
  frame_test::TempAssets assets;
  assets.Write("scenes/A.json", R"({"objects":[
    {"name":"Managers","components":[{"type":"EventManager"},
      {"type":"GameStateManager","joystickRaycaster":"Joystick"}]},
    {"name":"Joystick","components":[{"type":"GraphicRaycaster","enabled":false}]}]})");
  // Must exist before Install, which adds the asset database to the current engine.
  bf::Engine engine;
  assets.Install();
  bf::SceneManager::LoadSceneNow("A");
  ASSERT_TRUE(GameStateManager::Instance);
  auto* joystick = bf::GameObject::Find("Joystick")->GetComponent<bf::GraphicRaycaster>();
  EXPECT_EQ(GameStateManager::Instance->joystickRaycaster.get(), joystick);
  EXPECT_FALSE(joystick->enabled());
  EventManager::Instance->OnBattleStart.Raise();
  EXPECT_TRUE(joystick->enabled());
}

}  // namespace
