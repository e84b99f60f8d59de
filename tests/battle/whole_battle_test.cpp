/*
 * Plays two levels from troop placement to the outcome, then checks both the field and the saved
 * progress. Each test loads a level, places troops and subscribes its counters before raising
 * OnBattleStart, so no outcome can be announced before the counters listen. FightUntilOver then
 * steps frames until the game state manager reports the end.
 */
#include <gtest/gtest.h>

#include "battle/enemy.h"
#include "battle/player.h"
#include "battle_world.h"
#include "frame/currency_manager.h"
#include "frame/saved_keys.h"
#include "platform/store/store.h"

namespace {

using battle_test::BattleWorld;

// A level of the shipped catalogue fought to its end through the real scene: troops chosen and
// cells tapped as a player does, the battle released, nothing steered from outside.
class WholeBattleTest : public BattleWorld {
 protected:
  // Steps at most maxSeconds * 60 frames, so 120 allows 7200. The flag is read once more after the
  // loop, because the last frame may be the one that ends the battle.
  bool FightUntilOver(float maxSeconds) {
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
      if (GameStateManager::Instance->battleOver) return true;
      Frames(1);
    }
    return GameStateManager::Instance->battleOver;
  }
};

TEST_F(WholeBattleTest, FirstLevelIsWonPaidIntoTheWalletAndTheNextLevelUnlocked) {
  Load("Desert", 0);
  const size_t orcs = EnemyManager::Instance->enemies.size();
  // The 30 coins expected below rest on these three orcs, so a level with another count stops
  // here.
  ASSERT_EQ(orcs, 3u);
  PlaceTroop(2, 0, 0);
  PlaceTroop(1, 0, 1);
  PlaceTroop(0, 1, 0);
  int won = 0, lost = 0;
  Hub().OnBattleWon.Subscribe([&] { ++won; });
  Hub().OnBattleLost.Subscribe([&] { ++lost; });
  Hub().OnBattleStart.Raise();
  ASSERT_TRUE(FightUntilOver(120));
  EXPECT_EQ(won, 1);
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(EnemyManager::Instance->enemies.empty());
  EXPECT_EQ(CurrencyManager::Instance->coins, 30) << "10 coins per enemy";
  EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::Coins), CurrencyManager::Instance->GetTotalCoins());
  EXPECT_GE(CurrencyManager::Instance->GetTotalCoins(), 30);
  EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::currentLevel), 1);
  EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::level), 1);
  // The survivors stand down.
  Frames(2);
  for (const auto& unit : Roster().players)
    EXPECT_EQ(unit->GetComponent<Player>()->stateMachine()->currentState(),
              &unit->GetComponent<Player>()->states()->idle);
}

TEST_F(WholeBattleTest, LoneTroopAgainstALargeArmyLosesAndEarnsNothing) {
  Load("Desert", 5);
  PlaceTroop(0, 0, 0);
  int lost = 0;
  Hub().OnBattleLost.Subscribe([&] { ++lost; });
  Hub().OnBattleStart.Raise();
  ASSERT_TRUE(FightUntilOver(120));
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(Roster().players.empty());
  EXPECT_EQ(CurrencyManager::Instance->coins, 0);
  // A defeat leaves the level at the 5 loaded above, where the win moved it from 0 to 1.
  EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::currentLevel), 5);
}

}  // namespace
