/*
 * Casts the spells of the wizard units by hand in a loaded scene and checks what happens to the
 * units around them. A test places a caster and its neighbours, runs a frame, sets the spell's own
 * numbers, and calls Cast directly. Where an effect is delayed or temporary, game time then passes
 * until it lands or is taken back. Expected values are built from readings taken before the cast,
 * so they hold whatever damage and lives the content gives a unit.
 */
#include <gtest/gtest.h>

#include "battle/enemy.h"
#include "battle/player.h"
#include "battle/spells/boost_players_damage.h"
#include "battle/spells/damage_nearby_enemies.h"
#include "battle/spells/heal_nearby_players.h"
#include "battle/spells/stun_nearby_enemies.h"
#include "battle/spells/summoner.h"
#include "battle/spells/warlock.h"
#include "battle_world.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

using battle_test::BattleWorld;
using battle_test::SpawnEnemy;
using battle_test::SpawnTroop;

class SpellsTest : public BattleWorld {
 protected:
  // The catalogue is written first so that it is in place when the scene loads.
  void SetUp() override {
    WriteCatalogue({{0, {}, 1000}});
    Load("Desert", 0);
  }
  // Dereferences the component without a check, so the caster has to carry a Spell of that class.
  // The reference lets a test change the spell's numbers before casting.
  template <class Spell>
  static Spell& SpellOn(bf::GameObject* caster) {
    return *caster->GetComponent<Spell>();
  }
};

// With 5 damage for 5 s, casts at 0, 2 and 4 s run out at 5, 7 and 9 s. At 6 s two raises are
// left, 2 x 5 = 10, and at 10 s none is.
TEST_F(SpellsTest, OverlappingBoostsStackAndEveryRaiseIsTakenBack) {
  bf::GameObject* caster = SpawnTroop("Wizards/Booster", {0, 7.9f, 0});
  Player* troop = SpawnTroop("Units/Swordsman", {2, 7.9f, 0})->GetComponent<Player>();
  Frames(1);
  auto& boost = SpellOn<BoostPlayersDamage>(caster);
  boost.boostAmount = 5;
  boost.spellDuration = 5;
  const float base = troop->damage;
  const float casterBase = caster->GetComponent<Player>()->damage;
  for (int cast = 0; cast < 3; ++cast) {
    boost.Cast(&troop->transform());
    Seconds(2);
  }
  // Casts at 0, 2 and 4 s: at 6 s the first has ended, two raises remain.
  EXPECT_FLOAT_EQ(troop->damage, base + 10);
  // Deployed at 6 s, while two raises are still to be undone. An undo that ran over the current
  // players instead of those the cast raised would take damage off this unit.
  Player* late = SpawnTroop("Units/Swordsman", {4, 7.9f, 0})->GetComponent<Player>();
  Frames(1);
  const float lateBase = late->damage;
  Seconds(4);
  EXPECT_FLOAT_EQ(troop->damage, base);
  EXPECT_FLOAT_EQ(caster->GetComponent<Player>()->damage, casterBase)
      << "the caster was raised and lowered too";
  EXPECT_FLOAT_EQ(late->damage, lateBase) << "a unit deployed after the casts is not lowered";
  EXPECT_TRUE(boost.boostedPlayers.empty());
}

TEST_F(SpellsTest, CurseLowersEveryEnemyAndCanTurnBlowsIntoHealing) {
  bf::GameObject* caster = SpawnTroop("Wizards/Warlock", {0, 7.9f, 0});
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {-3, 7.9f, 0})->GetComponent<Enemy>();
  Enemy* brute = SpawnEnemy("Enemies/Orc Brute", {-3, 7.9f, 3})->GetComponent<Enemy>();
  Frames(1);
  auto& curse = SpellOn<Warlock>(caster);
  // Four more than the orc deals, so its damage drops to exactly -4: the curse does not stop at
  // zero.
  curse.reduceDamageAmount = orc->damage + 4;
  curse.spellDuration = 3;
  const float orcBase = orc->damage, bruteBase = brute->damage;
  curse.Cast(&orc->transform());
  EXPECT_FLOAT_EQ(orc->damage, -4);
  EXPECT_FLOAT_EQ(brute->damage, bruteBase - curse.reduceDamageAmount);
  Player* victim = caster->GetComponent<Player>();
  const float lives = victim->lives;
  // A blow is subtracted from the lives whatever its sign: lives - (-4) = lives + 4.
  victim->DealtDamage(orc->damage);
  EXPECT_FLOAT_EQ(victim->lives, lives + 4);
  Seconds(3.1f);
  EXPECT_FLOAT_EQ(orc->damage, orcBase);
  EXPECT_FLOAT_EQ(brute->damage, bruteBase);
}

TEST_F(SpellsTest, UndoSkipsUnitsThatAreGone) {
  bf::GameObject* caster = SpawnTroop("Wizards/Booster", {0, 7.9f, 0});
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {2, 7.9f, 0});
  Frames(1);
  auto& boost = SpellOn<BoostPlayersDamage>(caster);
  boost.spellDuration = 1;
  boost.Cast(&troop->transform());
  // The troop goes while its raise is still in force, so the undo meets an entry whose unit no
  // longer exists. It has to pass over it and still empty the list.
  bf::Destroy(troop);
  Seconds(1.2f);
  EXPECT_TRUE(boost.boostedPlayers.empty());
}

TEST_F(SpellsTest, SummonedUnitsJoinThePlayersButNotTheArmyAndStandAroundTheCaster) {
  bf::GameObject* caster = SpawnTroop("Wizards/Summoner", {3, 7.9f, 1});
  Frames(1);
  auto& summoner = SpellOn<Summoner>(caster);
  summoner.childCount = 3;
  summoner.radius = 2;
  // This spell works around the caster and needs no target, so null is a valid argument.
  summoner.Cast(nullptr);
  ASSERT_EQ(Roster().players.size(), 4u);
  EXPECT_EQ(Roster().army.size(), 1u);
  // Entry 0 is the caster, deployed first; the children follow in entries 1 to 3.
  for (size_t i = 1; i < 4; ++i) {
    bf::GameObject* child = Roster().players[i].get();
    EXPECT_TRUE(child->CompareTag("Knight"));
    EXPECT_EQ(child->transform().parent(), nullptr);
    const bf::Vector3 offset = child->transform().position() - caster->transform().position();
    // Each axis is checked by itself against the radius of 2, so an offset of (2, 2), about 2.8
    // away, passes too.
    EXPECT_LE(std::abs(offset.x), 2.0f);
    EXPECT_LE(std::abs(offset.z), 2.0f);
    EXPECT_FLOAT_EQ(offset.y, 0);
  }
  // With the battle running they go straight to finding a target.
  SpawnEnemy("Enemies/Orc Warrior", {-10, 7.9f, 0});
  Hub().OnBattleStart.Raise();
  Frames(2);
  EXPECT_TRUE(Roster().players[1]->GetComponent<Player>()->currentTarget);
}

TEST_F(SpellsTest, SummonerWithoutChildrenOnlyMakesItsEffect) {
  bf::GameObject* caster = SpawnTroop("Wizards/Summoner", {3, 7.9f, 1});
  Frames(1);
  SpellOn<Summoner>(caster).childCount = 0;
  SpellOn<Summoner>(caster).Cast(nullptr);
  EXPECT_EQ(Roster().players.size(), 1u);
}

// The area spells act around the caster's target: Aim points the caster at it.
void Aim(Character& caster, bf::GameObject* target) {
  caster.currentTarget.reset(target);
  caster.targetCharacter.reset(target->GetComponent<Character>());
}

// Two orcs tell the old spot from the new: one stands 2 from where the target is at the cast, the
// other 2 from where it is when the blast lands, both within the radius of 3. The ally is 1 from
// the new spot, so only its side spares it.
TEST_F(SpellsTest, BlastHitsTheEnemiesWhereTheTargetStandsOnceTheDelayIsOver) {
  bf::GameObject* caster = SpawnTroop("Wizards/Destroyer", {10, 7.9f, 0});
  Enemy* target = SpawnEnemy("Enemies/Orc Brute", {0, 7.9f, 0})->GetComponent<Enemy>();
  Enemy* leftBehind = SpawnEnemy("Enemies/Orc Warrior", {0, 7.9f, 2})->GetComponent<Enemy>();
  Enemy* nearNewSpot = SpawnEnemy("Enemies/Orc Warrior", {0, 7.9f, -16})->GetComponent<Enemy>();
  Player* ally = SpawnTroop("Units/Knight", {0, 7.9f, -15})->GetComponent<Player>();
  Frames(1);
  auto& blast = SpellOn<DamageNearbyEnemies>(caster);
  blast.radius = 3;
  blast.damageAmount = 25;
  blast.effectDelay = 0.5f;
  Aim(*caster->GetComponent<Player>(), &target->gameObject());
  const float targetLives = target->lives, behindLives = leftBehind->lives, nearLives = nearNewSpot->lives,
              allyLives = ally->lives;
  blast.Cast(&target->transform());
  // Moved within the 0.5 s delay, which leaves the orc at z = 2 16 away from the blast.
  target->transform().setPosition({0, 7.9f, -14});
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(target->lives, targetLives - 25);
  EXPECT_FLOAT_EQ(nearNewSpot->lives, nearLives - 25);
  EXPECT_FLOAT_EQ(leftBehind->lives, behindLives) << "the blast lands where the target is after the delay";
  EXPECT_FLOAT_EQ(ally->lives, allyLives) << "friends are spared";
}

// The orc, 1.5 away, is inside the radius of 3 and is left out for its side; the far troop, 12
// away, for its distance.
TEST_F(SpellsTest, HealingLiftsAlliesAroundTheTargetAboveTheirStartAndSparesEnemies) {
  bf::GameObject* caster = SpawnTroop("Wizards/Healer", {10, 7.9f, 0});
  Player* wounded = SpawnTroop("Units/Swordsman", {0, 7.9f, 0})->GetComponent<Player>();
  Player* far = SpawnTroop("Units/Swordsman", {0, 7.9f, 12})->GetComponent<Player>();
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {0, 7.9f, 1.5f})->GetComponent<Enemy>();
  Frames(1);
  auto& heal = SpellOn<HealNearbyPlayers>(caster);
  heal.radius = 3;
  heal.healAmount = 40;
  Aim(*caster->GetComponent<Player>(), &wounded->gameObject());
  const float start = wounded->lives, farLives = far->lives, orcLives = orc->lives;
  heal.Cast(&wounded->transform());
  // No time passes after the cast, so the healing is done within Cast itself. The starting lives
  // are no ceiling: an unhurt unit gains the full 40.
  EXPECT_FLOAT_EQ(wounded->lives, start + 40);
  EXPECT_FLOAT_EQ(far->lives, farLives);
  EXPECT_FLOAT_EQ(orc->lives, orcLives);
}

TEST_F(SpellsTest, StunHoldsEnemiesAroundTheTargetAndReleasesThemAtSpeedTwelve) {
  bf::GameObject* caster = SpawnTroop("Wizards/Stunner", {10, 7.9f, 0});
  Enemy* orc = SpawnEnemy("Enemies/Orc Warrior", {0, 7.9f, 0})->GetComponent<Enemy>();
  Enemy* far = SpawnEnemy("Enemies/Orc Warrior", {0, 7.9f, 15})->GetComponent<Enemy>();
  Frames(1);
  auto& stun = SpellOn<StunNearbyEnemies>(caster);
  stun.radius = 3;
  stun.spellDuration = 2;
  Aim(*caster->GetComponent<Player>(), &orc->gameObject());
  stun.Cast(&orc->transform());
  EXPECT_TRUE(orc->isStunned);
  EXPECT_FALSE(far->isStunned);
  ASSERT_TRUE(orc->agent);
  EXPECT_FALSE(orc->agent->enabled());
  EXPECT_FLOAT_EQ(orc->agent->speed, 0);
  Seconds(2.1f);
  EXPECT_FALSE(orc->isStunned);
  EXPECT_TRUE(orc->agent->enabled());
  // The release writes a fixed speed; it does not bring back the one the agent had before the
  // stun.
  EXPECT_FLOAT_EQ(orc->agent->speed, StunNearbyEnemies::kReleasedSpeed);
  EXPECT_TRUE(stun.stunnedEnemies.empty());
}

// Aim is left out, so the caster has no target either. The healer is a player unit itself, so a
// heal that fell back on its own position would show in its lives.
TEST_F(SpellsTest, AreaSpellWithoutATargetDoesNothing) {
  bf::GameObject* caster = SpawnTroop("Wizards/Healer", {10, 7.9f, 0});
  Frames(1);
  const float lives = caster->GetComponent<Player>()->lives;
  SpellOn<HealNearbyPlayers>(caster).Cast(nullptr);
  EXPECT_FLOAT_EQ(caster->GetComponent<Player>()->lives, lives);
}

}  // namespace
