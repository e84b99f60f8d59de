/*
 * Times the attacks of troops and enemies by what they do to a target's lives. The melee and
 * wizard tests step one Attack state by hand, calling OnEnter once and then Tick before each
 * engine frame, so a frame index measures the time since the attack began. The archer tests leave
 * the state out and call SpawnProjectile directly, then follow the arrow through its pool and the
 * delayed hit through the target's lives. Fighters are spawned into a level without units and
 * given their targets by Aim.
 */
#include "battle/states/attack.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/enemy.h"
#include "battle/player.h"
#include "battle/spells/boost_players_damage.h"
#include "battle_world.h"
#include "frame/object_pools_manager.h"
#include "platform/core/transform.h"

namespace {

using battle_test::BattleWorld;
using battle_test::SpawnEnemy;
using battle_test::SpawnTroop;

// An attack state run on its own against a chosen target, frame by frame.
class AttackTest : public BattleWorld {
 protected:
  // The level lists no units, so it adds no enemies to those a test spawns. The catalogue has to
  // be written before the scene loads.
  void SetUp() override {
    WriteCatalogue({{0, {}, 1000}});
    Load("Desert", 0);
  }
  // The target is held twice, as an object and as its Character, and both must change together or
  // the attacker would turn to one and harm another.
  static void Aim(Character& attacker, bf::GameObject* target) {
    attacker.currentTarget.reset(target);
    attacker.targetCharacter.reset(target->GetComponent<Character>());
  }
  // Runs the state for the given frames and returns the frames at which a blow landed.
  std::vector<int> BlowFrames(Attack& attack, Character& target, int frames) {
    std::vector<int> blows;
    attack.OnEnter();
    for (int i = 0; i < frames; ++i) {
      // Lives are read right before and right after Tick, so harm done during the engine frame
      // that follows is not counted as a blow. That frame then moves the clock on for the next
      // Tick.
      const float before = target.lives;
      attack.Tick();
      if (target.lives < before) blows.push_back(i);
      Frames(1);
    }
    return blows;
  }
};

TEST_F(AttackTest, MeleeStrikesAtOnceThenEveryAttackDelay) {
  Player* knight = SpawnTroop("Units/Swordsman", {0, 7.9f, 0})->GetComponent<Player>();
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-1, 7.9f, 0})->GetComponent<Enemy>();
  Frames(1);
  knight->damage = 1;
  knight->attackDelay = 0.5f;
  // With a damage of 1, the orc outlives all 200 frames and each blow still shows as a drop.
  orc->lives = 1000;
  Aim(*knight, &orc->gameObject());
  const std::vector<int> blows = BlowFrames(knight->states()->attack, *orc, 200);
  // 200 frames are about 3.3 s. A first blow by frame 7 and gaps of about 30 frames leave room for
  // seven blows, so six is a lenient floor.
  ASSERT_GE(blows.size(), 6u);
  // 0.1 s is six frames, and the seventh allows for rounding to a whole frame.
  EXPECT_LE(blows[0], 7) << "the first blow comes within 0.1 s";
  for (size_t i = 1; i < blows.size(); ++i) {
    const float gap = static_cast<float>(blows[i] - blows[i - 1]) * battle_test::kFrame;
    // Blows fall on whole frames, so a gap of 29, 30 or 31 frames passes; the extra 1% absorbs
    // float error.
    EXPECT_NEAR(gap, 0.5f, battle_test::kFrame * 1.01f) << "blow " << i;
  }
  EXPECT_NEAR(knight->transform().forward().x, -1.0f, 1e-3f) << "the attacker faces its target";
}

TEST_F(AttackTest, ZeroAttackDelayStrikesEveryFrame) {
  Player* knight = SpawnTroop("Units/Swordsman", {0, 7.9f, 0})->GetComponent<Player>();
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-1, 7.9f, 0})->GetComponent<Enemy>();
  Frames(1);
  knight->damage = 1;
  knight->attackDelay = 0;
  orc->lives = 1000;
  Aim(*knight, &orc->gameObject());
  const std::vector<int> blows = BlowFrames(knight->states()->attack, *orc, 30);
  ASSERT_FALSE(blows.empty());
  // If the first blow lands at frame 6, for example, frames 6 to 29 must give 24 blows.
  EXPECT_EQ(blows.size(), static_cast<size_t>(30 - blows.front())) << "every frame after the first blow";
}

TEST_F(AttackTest, StunnedEnemyMeleeBlowsDoNoHarm) {
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-1, 7.9f, 0})->GetComponent<Enemy>();
  Player* knight = SpawnTroop("Units/Swordsman", {0, 7.9f, 0})->GetComponent<Player>();
  Frames(1);
  orc->isStunned = true;
  // With no delay an enemy able to strike would land many blows in 30 frames, so an empty list is
  // down to the stun.
  orc->attackDelay = 0;
  knight->lives = 100;
  Aim(*orc, &knight->gameObject());
  EXPECT_TRUE(BlowFrames(orc->states()->attack, *knight, 30).empty());
}

TEST_F(AttackTest, WizardCastsFirstAfterOneAndAHalfSecondsThenEveryAttackDelay) {
  Player* booster = SpawnTroop("Wizards/Booster", {0, 7.9f, 0})->GetComponent<Player>();
  Player* ally = SpawnTroop("Units/Swordsman", {3, 7.9f, 0})->GetComponent<Player>();
  Frames(1);
  auto* spell = booster->GetComponent<BoostPlayersDamage>();
  ASSERT_NE(spell, nullptr);
  // Far longer than the 3.6 s covered here, so no boost runs out while the casts are being
  // counted.
  spell->spellDuration = 100;
  booster->attackDelay = 2;
  Aim(*booster, &ally->gameObject());
  Attack& attack = booster->states()->attack;
  attack.OnEnter();
  auto castsAfter = [&](float seconds) {
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      attack.Tick();
      Frames(1);
    }
    // The player's side has two troops, the booster and its ally, so each cast accounts for two
    // entries.
    return static_cast<int>(spell->boostedPlayers.size() / 2);
  };
  // The calls add up: no cast by 1.45 s, one by 1.55 s, still one at 3.45 s and two by 3.6 s. That
  // brackets the casts at 1.5 s and, one delay of 2 s later, at 3.5 s.
  EXPECT_EQ(castsAfter(1.45f), 0);
  EXPECT_EQ(castsAfter(0.1f), 1);
  EXPECT_EQ(castsAfter(1.9f), 1);
  EXPECT_EQ(castsAfter(0.15f), 2);
}

TEST_F(AttackTest, EnemyWizardPlaysItsAttackButCastsNothing) {
  Enemy* shaman = SpawnEnemy("Enemies/Orc Shaman", {-1, 7.9f, 0})->GetComponent<Enemy>();
  Player* knight = SpawnTroop("Units/Swordsman", {0, 7.9f, 0})->GetComponent<Player>();
  Frames(1);
  knight->lives = 100;
  Aim(*shaman, &knight->gameObject());
  // 200 frames run well past the 1.5 s at which a troop's wizard first casts.
  EXPECT_TRUE(BlowFrames(shaman->states()->attack, *knight, 200).empty());
  EXPECT_LE(shaman->states()->attack.attackTime, shaman->attackDelay);
}

class ArcherTest : public AttackTest {
 protected:
  // A pool lists its idle copies as well, so only the active ones count as in use.
  static size_t InUse(const std::string& pool) {
    size_t n = 0;
    for (const auto& copy : ObjectPoolsManager::Instance->FindPool(pool)->objects())
      n += copy->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(ArcherTest, ArrowComesFromItsPoolAndReturnsAfterFiveSecondsWhileTheHitLandsAfterHalfASecond) {
  Player* bowman = SpawnTroop("Units/Bowman", {0, 7.9f, 0})->GetComponent<Player>();
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-10, 7.9f, 0})->GetComponent<Enemy>();
  Frames(1);
  EXPECT_EQ(bowman->poolName, "PlayerArrows");
  orc->lives = 100;
  Aim(*bowman, &orc->gameObject());
  // Called directly so that the shot happens at a known moment. The checks then fall at 0.45 s and
  // 0.55 s around the hit, and at 4.85 s and 5.05 s around the arrow's return.
  bowman->SpawnProjectile();
  EXPECT_EQ(InUse("PlayerArrows"), 1u);
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(orc->lives, 100);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(orc->lives, 100 - bowman->damage);
  Seconds(4.3f);
  EXPECT_EQ(InUse("PlayerArrows"), 1u);
  Seconds(0.2f);
  EXPECT_EQ(InUse("PlayerArrows"), 0u);
}

TEST_F(ArcherTest, PendingHitLandsOnTheTargetChosenSinceTheShot) {
  Enemy* bowman = SpawnEnemy("Enemies/Orc Archer", {-10, 7.9f, 0})->GetComponent<Enemy>();
  Player* first = SpawnTroop("Units/Swordsman", {0, 7.9f, 0})->GetComponent<Player>();
  Player* second = SpawnTroop("Units/Swordsman", {0, 7.9f, 5})->GetComponent<Player>();
  Frames(1);
  EXPECT_EQ(bowman->poolName, "OrcArrows");
  Aim(*bowman, &first->gameObject());
  first->lives = second->lives = 100;
  bowman->SpawnProjectile();
  EXPECT_EQ(InUse("OrcArrows"), 1u);
  Seconds(0.2f);
  // The aim changes 0.2 s after the shot, before the hit is due at 0.5 s. The hit looks up the
  // target when it lands, so the second troop pays for an arrow loosed at the first.
  Aim(*bowman, &second->gameObject());
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(first->lives, 100);
  EXPECT_FLOAT_EQ(second->lives, 100 - bowman->damage);
}

TEST_F(ArcherTest, OnlyArchersShoot) {
  Player* knight = SpawnTroop("Units/Swordsman", {0, 7.9f, 0})->GetComponent<Player>();
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-10, 7.9f, 0})->GetComponent<Enemy>();
  Frames(1);
  Aim(*knight, &orc->gameObject());
  const float before = orc->lives;
  knight->SpawnProjectile();
  // Longer than the half second a hit takes to land, so a wrongly queued one would show.
  Seconds(0.6f);
  EXPECT_EQ(InUse("PlayerArrows") + InUse("OrcArrows") + InUse("CannonBalls"), 0u);
  EXPECT_FLOAT_EQ(orc->lives, before);
}

}  // namespace
