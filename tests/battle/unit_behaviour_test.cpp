/*
 * Runs real troops and enemies on a loaded battlefield and checks how their state machines take
 * them from waiting to searching, running, attacking and dying. A test places units and steps a
 * frame, then either raises the battle events on the hub and lets frames run, or ticks a single
 * state by hand to look at one decision. The rosters, the coins and the game state are read back
 * as shared results, and a handle tells when a unit's object is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../support/test_name.h"
#include "battle/enemy.h"
#include "battle/player.h"
#include "battle_world.h"
#include "frame/currency_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

using battle_test::BattleWorld;
using battle_test::SpawnEnemy;
using battle_test::SpawnTroop;

// An empty battlefield with the level set-up: units are placed by each test.
class UnitBehaviourTest : public BattleWorld {
 protected:
  void SetUp() override {
    WriteCatalogue({{0, {}, 1000}});
    Load("Desert", 0);
  }
  // Gives the address of the current state, to be compared with the state objects that States
  // returns for the same unit.
  template <class Unit>
  static IState* StateOf(bf::GameObject* unit) {
    return unit->GetComponent<Unit>()->stateMachine()->currentState();
  }
  // Handed out by reference so that a test can tick one state directly, past the state machine and
  // its transitions.
  template <class Unit>
  static UnitStates& States(bf::GameObject* unit) {
    return *unit->GetComponent<Unit>()->states();
  }
};

TEST_F(UnitBehaviourTest, UnitsWaitInIdleUntilTheBattleStarts) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {5, 7.9f, 0});
  bf::GameObject* orc = SpawnEnemy("Enemies/Orc Warrior", {-5, 7.9f, 0});
  // Thirty frames with opponents only 10 apart: being near each other does not start them.
  Frames(30);
  EXPECT_EQ(StateOf<Player>(troop), &States<Player>(troop).idle);
  EXPECT_EQ(StateOf<Enemy>(orc), &States<Enemy>(orc).idle);
  Hub().OnBattleStart.Raise();
  Frames(2);
  EXPECT_NE(StateOf<Player>(troop), &States<Player>(troop).idle);
  EXPECT_EQ(troop->GetComponent<Player>()->currentTarget.get(), orc);
  EXPECT_EQ(orc->GetComponent<Enemy>()->targetCharacter.get(), troop->GetComponent<Player>());
}

TEST_F(UnitBehaviourTest, PlayerUnitPicksTheNearestLivingEnemyFirstInListOrderOnTies) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {0, 7.9f, 0});
  SpawnEnemy("Enemies/Orc Warrior", {-9, 7.9f, 0});
  bf::GameObject* tieFirst = SpawnEnemy("Enemies/Orc Warrior", {-4, 7.9f, 0});
  // Also 4 away, like the orc before it, so only the list order separates the two. The first orc,
  // 9 away, shows that the order alone does not decide.
  SpawnEnemy("Enemies/Orc Warrior", {0, 7.9f, 4});
  Frames(1);
  Player* unit = troop->GetComponent<Player>();
  // Ticked by hand, since no battle has started and the unit would stay in idle.
  States<Player>(troop).findNearestTarget.Tick();
  EXPECT_EQ(unit->currentTarget.get(), tieFirst);
  EXPECT_EQ(unit->targetCharacter.get(), tieFirst->GetComponent<Character>());
}

TEST_F(UnitBehaviourTest, EmptyOpposingListKeepsTheOldTarget) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {0, 7.9f, 0});
  bf::GameObject* orc = SpawnEnemy("Enemies/Orc Warrior", {-4, 7.9f, 0});
  Frames(1);
  States<Player>(troop).findNearestTarget.Tick();
  // Only the list is emptied. The orc itself still exists, so the target kept from the first
  // search still refers to a live object.
  EnemyManager::Instance->enemies.clear();
  States<Player>(troop).findNearestTarget.Tick();
  EXPECT_EQ(troop->GetComponent<Player>()->currentTarget.get(), orc);
}

// Deliberate: the scan passes over the caster itself and fallen troops and goes on, so a healer
// deployed first still finds the troops deployed after it.
TEST_F(UnitBehaviourTest, FriendlyCasterSkipsItselfAndDestroyedTroopsAndKeepsScanning) {
  // Distances from the healer: itself 0, fallen 1, near 3, far 6, and an orc at 1. The first two
  // must be skipped without ending the scan, and the orc must not count for a caster that targets
  // friends.
  bf::GameObject* healer = SpawnTroop("Wizards/Healer", {0, 7.9f, 0});
  bf::GameObject* fallen = SpawnTroop("Units/Swordsman", {1, 7.9f, 0});
  bf::GameObject* far = SpawnTroop("Units/Swordsman", {6, 7.9f, 0});
  bf::GameObject* near = SpawnTroop("Units/Bowman", {0, 7.9f, 3});
  SpawnEnemy("Enemies/Orc Warrior", {-1, 7.9f, 0});
  Frames(1);
  bf::Destroy(fallen);
  Frames(1);
  States<Player>(healer).findNearestTarget.Tick();
  EXPECT_EQ(healer->GetComponent<Player>()->currentTarget.get(), near);
  (void)far;
}

TEST_F(UnitBehaviourTest, UnitBornDeadEntersDieOnItsFirstFrameAndLeavesTheArmy) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {5, 7.9f, 0});
  SpawnTroop("Units/Swordsman", {5, 7.9f, 3});
  // Set directly, without DealtDamage, so the unit reaches die through its low lives and not
  // through a hit.
  troop->GetComponent<Player>()->lives = 0.5f;
  Frames(1);
  EXPECT_EQ(StateOf<Player>(troop), &States<Player>(troop).die);
  EXPECT_EQ(Roster().players.size(), 1u);
}

TEST_F(UnitBehaviourTest, UntaggedUnitDiesWithoutLeavingAnyArmyList) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {5, 7.9f, 0});
  // The tag decides which list a dying unit is taken from, so this troop dies but stays counted.
  troop->tag = "Untagged";
  troop->GetComponent<Player>()->lives = 0;
  Frames(1);
  EXPECT_EQ(StateOf<Player>(troop), &States<Player>(troop).die);
  EXPECT_EQ(Roster().players.size(), 1u);
}

// One blow: the lives before it, the amount given to DealtDamage (a negative one heals) and the
// dead flag expected afterwards.
struct LifeCase {
  float lives, hit;
  bool dead;
};
// GoogleTest finds this overload by its name and prints a failing case with it.
void PrintTo(const LifeCase& c, std::ostream* out) {
  *out << "lives " << c.lives << ", hit " << c.hit << (c.dead ? ", dies" : ", lives on");
}

class DamageTest : public UnitBehaviourTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(DamageTest, UnitCountsAsDeadOnceLivesFallBelowOne) {
  Character* unit = SpawnTroop("Units/Swordsman", {5, 7.9f, 0})->GetComponent<Character>();
  unit->lives = GetParam().lives;
  // The flag is read with no frame in between, so DealtDamage itself has to set it.
  unit->DealtDamage(GetParam().hit);
  EXPECT_EQ(unit->dead, GetParam().dead);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageTest,
                         ::testing::Values(LifeCase{2, 1, false}, LifeCase{1.99f, 1, true},
                                           LifeCase{10, -5, false}, LifeCase{0.5f, -0.5f, false},
                                           LifeCase{5, 5, true}),
                         [](const auto& info) {
                           // GoogleTest wants distinct names of letters, digits and underscores,
                           // so the floats cannot go in with their dots and minus signs.
                           return "Lives" + bftest::NumberName(info.param.lives) + "Hit" +
                                  bftest::NumberName(info.param.hit);
                         });

TEST_F(UnitBehaviourTest, DeadUnitSinksTwoUnitsAndIsDestroyedThreeSecondsAfterTheLethalHit) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {5, 7.9f, 0});
  SpawnTroop("Units/Swordsman", {5, 7.9f, 4});
  bf::Handle<bf::GameObject> handle(troop);
  Frames(1);
  troop->GetComponent<Character>()->DealtDamage(1000);
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(troop->transform().position().y, 7.9f) << "the sinking waits 1.2 s";
  // At 2.9 s the sinking is complete, 7.9 - 2 = 5.9, and the object still exists; the next 0.2 s
  // pass the three-second mark.
  Seconds(1.8f);
  ASSERT_TRUE(handle);
  EXPECT_NEAR(troop->transform().position().y, 5.9f, 1e-3f);
  Seconds(0.2f);
  EXPECT_FALSE(handle);
}

TEST_F(UnitBehaviourTest, EnemyDeathEarnsTenCoinsAndTheVictoryWaitsOneSecond) {
  bf::GameObject* orc = SpawnEnemy("Enemies/Orc Warrior", {-5, 7.9f, 0});
  SpawnTroop("Units/Swordsman", {5, 7.9f, 0});
  int won = 0;
  Hub().OnBattleWon.Subscribe([&] { ++won; });
  Frames(1);
  orc->GetComponent<Character>()->DealtDamage(1000);
  Frames(1);
  EXPECT_TRUE(EnemyManager::Instance->enemies.empty());
  EXPECT_EQ(CurrencyManager::Instance->coins, 10);
  // With the frame above this makes about 0.92 s since the hit, just short of the wait.
  Seconds(0.9f);
  EXPECT_EQ(won, 0);
  // A pause holds the victory back for as long as it lasts.
  bf::Time::setTimeScale(0);
  Seconds(2.0f);
  EXPECT_EQ(won, 0);
  bf::Time::setTimeScale(1);
  // Only unpaused time counts: 0.92 + 0.15 = 1.07 s, just past the wait.
  Seconds(0.15f);
  EXPECT_EQ(won, 1);
  EXPECT_TRUE(GameStateManager::Instance->battleOver);
}

TEST_F(UnitBehaviourTest, SurvivorsReturnToIdleWhenTheBattleIsOverAndTheDeadStayInDie) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {5, 7.9f, 0});
  bf::GameObject* fallen = SpawnTroop("Units/Swordsman", {5, 7.9f, 3});
  SpawnEnemy("Enemies/Orc Warrior", {-5, 7.9f, 0});
  Hub().OnBattleStart.Raise();
  Frames(2);
  fallen->GetComponent<Character>()->DealtDamage(1000);
  Frames(1);
  // Raised by hand while the orc still lives, so it is the end of the battle, not a lack of
  // opponents, that sends the troop to idle.
  Hub().OnBattleWon.Raise();
  Frames(1);
  EXPECT_EQ(StateOf<Player>(troop), &States<Player>(troop).idle);
  EXPECT_EQ(StateOf<Player>(fallen), &States<Player>(fallen).die);
}

TEST_F(UnitBehaviourTest, AttackerWhoseTargetVanishesLooksForAnother) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {0, 7.9f, 0});
  bf::GameObject* first = SpawnEnemy("Enemies/Orc Warrior", {-1, 7.9f, 0});
  bf::GameObject* second = SpawnEnemy("Enemies/Orc Warrior", {-6, 7.9f, 0});
  Hub().OnBattleStart.Raise();
  Frames(1);
  Player* unit = troop->GetComponent<Player>();
  ASSERT_EQ(unit->currentTarget.get(), first);
  unit->stateMachine()->SetState(&unit->states()->attack);
  // Taken off the list as well as destroyed, so the new search has only the second orc to find.
  EnemyManager::Instance->enemies.erase_if([first](const auto& h) { return h.get() == first; });
  bf::Destroy(first);
  Frames(2);
  EXPECT_EQ(unit->currentTarget.get(), second);
  EXPECT_NE(unit->stateMachine()->currentState(), &unit->states()->attack);
}

TEST_F(UnitBehaviourTest, TroopRunsToItsTargetOnTheGroundStrikesItDownAndTheEnemyLeavesTheField) {
  bf::GameObject* troop = SpawnTroop("Units/Knight", {8, 7.9f, 0});
  bf::GameObject* orc = SpawnEnemy("Enemies/Orc Warrior", {-8, 7.9f, 0});
  bf::Handle<bf::GameObject> orcHandle(orc);
  Frames(1);
  // The orc's blows take nothing, so the knight cannot fall to them before the orc does.
  orc->GetComponent<Enemy>()->damage = 0;
  Player* knight = troop->GetComponent<Player>();
  Hub().OnBattleStart.Raise();
  Frames(2);
  EXPECT_EQ(knight->stateMachine()->currentState(), &knight->states()->runToTarget);
  bool attacked = false;
  // At most 1200 frames, twenty seconds at 60 a second, so a knight that gets stuck fails the
  // checks below instead of hanging the run. The handle is tested before orc is used, as the raw
  // pointer would dangle once the object is destroyed.
  for (int frame = 0; frame < 60 * 20 && orcHandle && !orc->GetComponent<Enemy>()->dead; ++frame) {
    Frames(1);
    attacked = attacked || knight->stateMachine()->currentState() == &knight->states()->attack;
  }
  EXPECT_TRUE(attacked);
  ASSERT_TRUE(orcHandle);
  EXPECT_TRUE(orc->GetComponent<Enemy>()->dead);
  EXPECT_LT(std::abs(troop->transform().position().x - orc->transform().position().x), 4.0f)
      << "the knight ran over";
  Frames(1);
  EXPECT_TRUE(EnemyManager::Instance->enemies.empty());
  Seconds(3.1f);
  EXPECT_FALSE(orcHandle) << "the fallen enemy is gone three seconds after its death";
}

TEST_F(UnitBehaviourTest, TimeStuckSumsEveryStillFrameSinceEntering) {
  bf::GameObject* archer = SpawnTroop("Units/Bowman", {8, 7.9f, 0});
  Frames(1);
  RunToTarget& run = States<Player>(archer).runToTarget;
  run.OnEnter();
  run.Tick();  // the first frame compares with the origin
  auto still = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      run.Tick();
      Frames(1);
    }
  };
  const float before = run.TimeStuck;
  Frames(1);
  still(36);
  // A step of one metre between two still stretches. If moving restarted the count, the result
  // would be near 36 / 60 = 0.6 s; the sum is 72 / 60 = 1.2 s.
  archer->transform().setPosition({9, 7.9f, 0});
  run.Tick();
  Frames(1);
  still(36);
  EXPECT_NEAR(run.TimeStuck - before, 1.2f, 0.02f);
  run.OnExit();
}

}  // namespace
