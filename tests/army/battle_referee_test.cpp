// Every battle ends: the referee calls a battle lost when the enemy takes no damage for a while,
// and in any case once the battle has gone on too long; until the battle starts it waits.
#include "army/battle_referee.h"

#include <gtest/gtest.h>

#include "../battle/battle_world.h"

namespace {

using battle_test::BattleWorld;
using battle_test::LevelSpec;

class BattleRefereeTest : public BattleWorld {
 protected:
  // Level index 4: a 4 × 4 grid and Healers unlocked; one orc warrior stands across the field.
  void LoadLevel() {
    std::vector<LevelSpec> levels(5, LevelSpec{2, {"Enemies/Orc Warrior", "", "", ""}, 400});
    WriteCatalogue(levels);
    Load("Desert", 4);
    ASSERT_TRUE(BattleReferee::Instance) << "every level set-up has a referee";
    Hub().OnBattleLost.Subscribe([this] { ++defeats; });
    Hub().OnBattleWon.Subscribe([this] { ++victories; });
  }
  int defeats = 0;
  int victories = 0;
};

TEST_F(BattleRefereeTest, AnArmyThatDealsNoDamageLosesOnceTheWaitIsOver) {
  LoadLevel();
  PlaceTroop(4, 0, 0);
  PlaceTroop(4, 0, 1);
  Hub().OnBattleStart.Raise();
  Seconds(BattleReferee::kNoDamageSeconds + 1);
  EXPECT_TRUE(GameStateManager::Instance->battleOver);
  EXPECT_EQ(defeats, 1);
  EXPECT_EQ(victories, 0);
}

TEST_F(BattleRefereeTest, ABattleThatDragsOnIsCalledAtTheCapForTheEnemy) {
  LoadLevel();
  PlaceTroop(0, 0, 0);
  BattleReferee::Instance->maxBattleSeconds = 2;
  Hub().OnBattleStart.Raise();
  Seconds(1.5f);
  EXPECT_FALSE(GameStateManager::Instance->battleOver);
  Seconds(1);
  EXPECT_TRUE(GameStateManager::Instance->battleOver);
  EXPECT_TRUE(BattleReferee::Instance->called());
  EXPECT_EQ(defeats, 1);
  EXPECT_FALSE(Roster().players.empty()) << "the troops were still standing when the battle was called";
}

TEST_F(BattleRefereeTest, NothingIsCalledBeforeTheBattleStartsOrWhileItIsWon) {
  LoadLevel();
  PlaceTroop(2, 0, 0);
  PlaceTroop(2, 0, 1);
  PlaceTroop(0, 1, 0);
  PlaceTroop(0, 1, 1);
  Seconds(BattleReferee::kNoDamageSeconds + 5);  // the player may take as long as they like to place
  EXPECT_EQ(defeats, 0);
  EXPECT_FALSE(GameStateManager::Instance->battleOver);
  Hub().OnBattleStart.Raise();
  Seconds(60);
  EXPECT_EQ(victories, 1) << "four troops against one orc win";
  EXPECT_EQ(defeats, 0);
  EXPECT_FALSE(BattleReferee::Instance->called());
}

}  // namespace
