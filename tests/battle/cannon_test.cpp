/*
 * Follows a cannon from its cooldown to the blast, starting battles through the event hub and
 * stepping real frames. A test gives the Player component its target and damage, the Cannon fires
 * once the battle has started, and the shot appears as an active ball in the shared pool. What is
 * checked is therefore the cooldown value, the active balls, the aim of the barrel and the lives
 * of the enemies near the landing.
 */
#include "battle/cannon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/cannon_ball.h"
#include "battle/enemy.h"
#include "battle_world.h"
#include "frame/object_pools_manager.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

using battle_test::BattleWorld;
using battle_test::SpawnEnemy;
using battle_test::SpawnTroop;

class CannonTest : public BattleWorld {
 protected:
  // The gun stands at x 10 and the targets at negative x, so a correct shot points along -x. It
  // has been through one frame before its components are fetched.
  void SetUp() override {
    WriteCatalogue({{0, {}, 1000}});
    Load("Desert", 0);
    gun = SpawnTroop("Units/Cannon", {10, 7.9f, 0});
    Frames(1);
    cannon = gun->GetComponent<Cannon>();
    player = gun->GetComponent<Player>();
  }
  // A spent ball stays in the pool's list but is switched off, so the active flag is what
  // separates a shot in flight from a spare.
  static std::vector<CannonBall*> BallsInFlight() {
    std::vector<CannonBall*> out;
    for (const auto& copy : ObjectPoolsManager::Instance->FindPool("CannonBalls")->objects())
      if (copy->activeSelf()) out.push_back(copy->GetComponent<CannonBall>());
    return out;
  }
  bf::GameObject* gun = nullptr;
  Cannon* cannon = nullptr;
  Player* player = nullptr;
};

TEST_F(CannonTest, CooldownKeepsFallingBeforeTheBattleSoTheFirstShotComesOnItsFirstFrame) {
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(player->poolName, "CannonBalls");
  Frames(30);
  // Below zero rather than held at it: the countdown runs on before the battle, but no ball
  // leaves.
  EXPECT_LT(cannon->currentCooldownTime, 0);
  EXPECT_TRUE(BallsInFlight().empty());
  SpawnEnemy("Enemies/Orc Warrior", {-10, 7.9f, 0});
  Hub().OnBattleStart.Raise();
  Frames(1);
  // Exactly the full time, so the cooldown was restarted in this very frame.
  EXPECT_FLOAT_EQ(cannon->currentCooldownTime, cannon->cooldownTime);
}

// No enemy exists here, yet the attempt uses up the cooldown, so a target that appears just
// afterwards waits a full cooldown for the first shot.
TEST_F(CannonTest, AttemptWithoutATargetStillRestartsTheCooldown) {
  Hub().OnBattleStart.Raise();
  Frames(1);
  EXPECT_FLOAT_EQ(cannon->currentCooldownTime, cannon->cooldownTime);
  EXPECT_TRUE(BallsInFlight().empty());
}

TEST_F(CannonTest, ShotTakesABallFromItsPoolArmedWithTheUnitsDamage) {
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-5, 7.9f, 0})->GetComponent<Enemy>();
  player->currentTarget.reset(&orc->gameObject());
  player->targetCharacter.reset(orc);
  // Set on the Player, not on the Cannon; the ball must carry this value when it is fired, while
  // its blast radius comes from the Cannon.
  player->damage = 33;
  // The battle starts and the cannon fires at its target whatever state the unit is in.
  Hub().OnBattleStart.Raise();
  Frames(1);
  const auto balls = BallsInFlight();
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_FLOAT_EQ(balls[0]->damageAmount, 33);
  EXPECT_FLOAT_EQ(balls[0]->damageRadius, cannon->damageRadius);
  EXPECT_NEAR(gun->transform().forward().x, -1.0f, 1e-3f) << "the cannon turned to its target";
  EXPECT_GT(cannon->barrel->transform().forward().y, 0.0f) << "the barrel is raised";
}

TEST_F(CannonTest, NothingIsFiredOnceTheBattleIsOver) {
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-5, 7.9f, 0})->GetComponent<Enemy>();
  player->currentTarget.reset(&orc->gameObject());
  player->targetCharacter.reset(orc);
  Hub().OnBattleStart.Raise();
  // Both events are raised before any frame runs, so even the shot that is due on the first battle
  // frame must be held back.
  Hub().OnBattleWon.Raise();
  Seconds(5);
  EXPECT_TRUE(BallsInFlight().empty());
}

TEST_F(CannonTest, VelocitiesBySpeedWithNeitherArcChosenNeverFires) {
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-5, 7.9f, 0})->GetComponent<Enemy>();
  player->currentTarget.reset(&orc->gameObject());
  player->targetCharacter.reset(orc);
  cannon->type = Cannon::LaunchType::VelocitiesBySpeed;
  // This launch type has a low and a high arc to pick from; with both off there is no velocity to
  // fire with.
  cannon->useLowAngle = cannon->useHighAngle = false;
  Hub().OnBattleStart.Raise();
  Seconds(8);
  EXPECT_TRUE(BallsInFlight().empty());
}

TEST_F(CannonTest, TargetOutOfReachIsAnsweredWithTheFarthestShot) {
  // The target is 410 away from the gun, yet a ball must still leave towards it.
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-400, 7.9f, 0})->GetComponent<Enemy>();
  player->currentTarget.reset(&orc->gameObject());
  player->targetCharacter.reset(orc);
  Hub().OnBattleStart.Raise();
  Frames(1);
  ASSERT_EQ(BallsInFlight().size(), 1u);
  const bf::Vector3 forward = cannon->barrel->transform().forward();
  EXPECT_LT(forward.x, 0.0f);
  // The farthest shot onto the plane of world height 0, from the muzzle's height.
  const float v = cannon->launchSpeed, h = cannon->launchPoint->transform().position().y;
  // The best angle from height h has the tangent v / sqrt(v² + 2gh). At h = 0 that is 45 degrees;
  // with v = 20 and h = 10 it is 20 / 24.4, about 39 degrees. The last factor turns radians into
  // degrees.
  const float best = std::atan(v / std::sqrt(v * v + 2 * 9.81f * h)) * 57.2958f;
  // The shot goes along -x, so x is negated to make the forward part positive and the result a
  // plain elevation.
  EXPECT_NEAR(std::atan2(forward.y, -forward.x) * 57.2958f, best, 0.5f);
}

TEST_F(CannonTest, BallExplodesOnTheGroundOnceHarmingEnemiesInTheBlastAndGoesBackToItsPool) {
  Enemy* orc = SpawnEnemy("Enemies/Orc Brute", {-8, 7.9f, 0})->GetComponent<Enemy>();
  // This one stands 1.5 from the target, inside the blast, and the next one 12 away, outside it.
  Enemy* beside = SpawnEnemy("Enemies/Orc Brute", {-8, 7.9f, 1.5f})->GetComponent<Enemy>();
  Enemy* far = SpawnEnemy("Enemies/Orc Brute", {-8, 7.9f, 12})->GetComponent<Enemy>();
  Frames(1);
  player->currentTarget.reset(&orc->gameObject());
  player->targetCharacter.reset(orc);
  cannon->cooldownTime = 100;  // one shot only
  for (Enemy* e : {orc, beside, far}) {
    e->lives = 1000;
    e->GetComponent<bf::NavMeshAgent>()->speed = 0;  // held in place while the ball flies
  }
  Hub().OnBattleStart.Raise();
  Frames(1);
  ASSERT_EQ(BallsInFlight().size(), 1u);
  // Kept from the moment of firing, because a ball that has gone back to the pool no longer shows
  // up in BallsInFlight.
  CannonBall* ball = BallsInFlight()[0];
  Seconds(4);
  EXPECT_TRUE(ball->exploded || !ball->gameObject().activeSelf());
  EXPECT_LT(orc->lives, 1000) << "the ball lands on its target";
  // A second explosion would take the damage twice and miss this exact value.
  EXPECT_FLOAT_EQ(orc->lives, 1000 - player->damage) << "once, however often the ball touches the ground";
  EXPECT_FLOAT_EQ(beside->lives, 1000 - player->damage);
  EXPECT_FLOAT_EQ(far->lives, 1000);
  EXPECT_TRUE(BallsInFlight().empty()) << "the spent ball is back in its pool";
}

}  // namespace
