// The driver's view of a battle, read from the real desert scene.
#include <gtest/gtest.h>

#include "../../screens/battle_screen_world.h"
#include "app/driver/driver.h"

namespace {

using screens_test::BattleScreenWorld;

// Plays one battle on the real scene and compares what CurrentState() and the named conditions
// report with what the fixture's steps did. In the first test those steps change the game and the
// state is read afresh after each one. The last test loads no level, so the driver has no battle
// to read.
class DriverBattleStateTest : public BattleScreenWorld {
 protected:
  // FindCondition's result is called straight away, so the name has to be one the driver knows.
  static bool Holds(const std::string& condition) { return (*bf::driver::FindCondition(condition))(""); }
};

TEST_F(DriverBattleStateTest, StateFollowsPlacementBattleAndVictory) {
  LoadLevel(3, 150);
  auto state = bf::driver::CurrentState();
  EXPECT_EQ(state["budget"], 150);
  EXPECT_EQ(state["earned"], 0);
  EXPECT_EQ(state["players"], 0);
  EXPECT_EQ(state["enemies"], 4);
  EXPECT_EQ(state["selectedTroop"], 0);
  EXPECT_EQ(state["selectedHero"], -1);
  EXPECT_EQ(state["battleStarted"], false);
  EXPECT_FALSE(Holds("battleStarted"));

  PlaceAndStart();
  state = bf::driver::CurrentState();
  EXPECT_EQ(state["players"], 1);
  // Placing one unit took 20 from the budget: 150 - 20 = 130.
  EXPECT_EQ(state["budget"], 130);
  EXPECT_EQ(state["battleStarted"], true);
  EXPECT_TRUE(Holds("battleStarted"));
  EXPECT_FALSE(Holds("battleOver"));

  KillEveryEnemy();
  Seconds(1.2f);
  state = bf::driver::CurrentState();
  EXPECT_EQ(state["enemies"], 0);
  EXPECT_EQ(state["earned"], 40);
  EXPECT_EQ(state["battleOver"], true);
  EXPECT_TRUE(Holds("battleOver"));
}

TEST_F(DriverBattleStateTest, ChoosingTheHeroClearsTheTroopChoice) {
  LoadLevel(3);
  Press("CharacterButton.SelectHero");
  const auto state = bf::driver::CurrentState();
  EXPECT_EQ(state["selectedTroop"], -1);
  EXPECT_EQ(state["selectedHero"], 0);
}

TEST_F(DriverBattleStateTest, AScreenWithoutABattleReportsNulls) {
  // Nothing loaded: no managers at all.
  const auto state = bf::driver::CurrentState();
  // The state is const here and indexing cannot add a missing key, so the fields have to be
  // present and null.
  for (const char* field : {"budget", "earned", "players", "enemies", "selectedTroop", "selectedHero", "battleStarted", "battleOver"})
    EXPECT_TRUE(state[field].is_null()) << field;
  EXPECT_FALSE(Holds("battleOver"));
}

}  // namespace
