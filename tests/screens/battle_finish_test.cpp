// The finish of a won battle: the last enemy's fall in slow motion while the camera closes in,
// the clock handed back at full speed, a pause during it still freezing everything.
#include "screens/battle_finish.h"

#include <gtest/gtest.h>

#include "battle_screen_world.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "screens/camera_manager.h"

namespace {

using screens_test::BattleScreenWorld;

// Counts time in frames, since the slow motion under test makes game time and frames drift apart.
class BattleFinishTest : public BattleScreenWorld {
 protected:
  void KillOne() {
    for (const auto& enemy : EnemyManager::Instance->enemies)
      if (enemy) {
        // The pointer is taken before the event, because listeners may remove the entry that enemy
        // refers to. For the same reason the function returns at once and does not go on through
        // the list.
        bf::GameObject* fallen = enemy.get();
        Hub().RemoveEnemy.Raise(fallen);
        bf::Destroy(fallen);
        return;
      }
  }
  static int EnemiesLeft() { return static_cast<int>(EnemyManager::Instance->enemies.size()); }
  static float FieldOfView() { return CameraManager::Instance->mainCamera->fieldOfView; }
  // Dereferenced unchecked, so a battle level must be loaded first.
  static BattleFinish& Finish() { return *bf::Engine::current().FindObjectOfType<BattleFinish>(); }
  // Frames of the headless clock, whatever the time scale.
  void RealSeconds(float seconds) { Frames(static_cast<int>(seconds / battle_test::kFrame + 0.5f)); }
};

TEST_F(BattleFinishTest, TheLastKillPlaysInSlowMotionWhileTheCameraClosesIn) {
  LoadLevel(0);
  PlaceAndStart();
  RealSeconds(1.5f);  // the camera's glide is over
  while (EnemiesLeft() > 1) {
    KillOne();
    Frames(1);
    EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1.0f) << "only the last kill slows the battle";
  }
  // Read after the glide has ended, so a narrower view later comes from the finish alone.
  const float field = FieldOfView();
  const float before = bf::Time::time();
  KillOne();
  Frames(1);
  EXPECT_TRUE(Finish().slowMotion());
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), Finish().timeScale);
  // A second of frames is less than a second of game time here, so the victory is still to come.
  RealSeconds(1.0f);
  EXPECT_FALSE(GameStateManager::Instance->battleOver) << "the victory waits a second of game time";
  RealSeconds(0.6f);
  EXPECT_FALSE(Finish().slowMotion());
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1.0f) << "the clock is handed back at full speed";
  EXPECT_LT(FieldOfView(), field) << "the camera closed in";
  for (int i = 0; i < 120 && !GameStateManager::Instance->battleOver; ++i) Frames(1);
  ASSERT_TRUE(GameStateManager::Instance->battleOver);
  // Measured on the game clock, which slow motion stretches over more frames without changing the
  // delay.
  EXPECT_NEAR(bf::Time::time() - before, 1.0f, 0.05f) << "still one second of game time to the victory";
}

TEST_F(BattleFinishTest, APauseDuringTheSlowMotionFreezesEverythingAndResumesIt) {
  LoadLevel(0);
  PlaceAndStart();
  RealSeconds(1.5f);
  while (EnemiesLeft() > 0) KillOne();
  Frames(1);
  ASSERT_TRUE(Finish().slowMotion());
  Press("GameUIManager.Pause");
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 0.0f);
  const float frozen = bf::Time::time();
  // Well past the 1.6 seconds within which the slow motion ends in the test above, so an effect
  // that ran on through the pause would show.
  RealSeconds(3.0f);
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 0.0f) << "the slow motion does not undo the pause";
  EXPECT_FLOAT_EQ(bf::Time::time(), frozen);
  EXPECT_FALSE(GameStateManager::Instance->battleOver);
  Press("GameUIManager.Resume");
  RealSeconds(2.0f);
  EXPECT_FALSE(Finish().slowMotion());
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1.0f);
  EXPECT_TRUE(GameStateManager::Instance->battleOver);
}

TEST_F(BattleFinishTest, ALostBattleHasNoSlowMotion) {
  LoadLevel(0);
  PlaceAndStart();
  KillEveryPlayer();
  // Two frames are enough to see it, as the last kill shows its slow motion after one.
  Frames(2);
  EXPECT_FALSE(Finish().slowMotion());
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1.0f);
}

}  // namespace
