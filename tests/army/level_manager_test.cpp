/*
 * Checks the level catalogue and the saved counters that pick a level from it. One test walks
 * through the shipped catalogue, while the others write a small one before Load and then raise
 * victories or start at a chosen index. The saved currentLevel selects the entry counted from
 * zero, and an index past the last entry leads to the end screen.
 */
#include "army/level_manager.h"

#include <gtest/gtest.h>

#include "../battle/battle_world.h"
#include "frame/saved_keys.h"
#include "platform/store/store.h"

namespace {

using battle_test::BattleWorld;

class LevelCatalogueTest : public BattleWorld {};

TEST_F(LevelCatalogueTest, ShippedCatalogueStartsSmallAndGrowsToEightByEight) {
  Load("Desert");
  ASSERT_TRUE(LevelManager::Instance);
  ASSERT_TRUE(LevelManager::Instance->levelData);
  const auto& levels = LevelManager::Instance->levelData->levels;
  ASSERT_EQ(levels.size(), 60u);
  EXPECT_EQ(levels.front().gridSize, 2);
  EXPECT_GE(levels.back().gridSize, 8);
  // Carries the last level's count out of the loop, where 64 means that all slots of an 8 × 8
  // formation are filled.
  int filledBefore = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const EnemyArmyLevel& level = levels[i];
    // The unit list holds one entry per slot, empty ones included, so a size of 2 needs exactly 4
    // and a size of 8 needs 64. A null unit marks an empty slot.
    ASSERT_EQ(level.units.size(), static_cast<size_t>(level.gridSize * level.gridSize)) << "level " << i;
    int filled = 0;
    for (const auto& unit : level.units) filled += unit ? 1 : 0;
    EXPECT_GT(filled, 0) << "level " << i;
    if (i > 0) {
      EXPECT_GE(level.gridSize, levels[i - 1].gridSize) << "level " << i;
    }
    EXPECT_GT(level.playerCoins, 0) << "level " << i;
    EXPECT_TRUE(level.scene == "Desert" || level.scene == "Forest" || level.scene == "Snowfield") << "level " << i;
    filledBefore = filled;
  }
  EXPECT_EQ(filledBefore, 64);
}

// Holds the two saved counters before and after a number of victories. They are separate values
// and may differ, since a skip moves only one of them.
struct CounterCase {
  const char* name;
  int currentLevel, level;  // before the victories
  int victories;
  int expectCurrent, expectLevel;
  const char* reachedKey;  // written 1 on the way, or nullptr
};
void PrintTo(const CounterCase& c, std::ostream* out) { *out << c.name; }

class LevelCountersTest : public BattleWorld, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(LevelCountersTest, VictoriesAdvanceTheSavedCounters) {
  const CounterCase& c = GetParam();
  // Five entries keep the largest result, a currentLevel of 4, inside the catalogue.
  WriteCatalogue({{2, {"Enemies/Orc Warrior", "", "", ""}, 100},
                  {2, {"Enemies/Orc Warrior", "", "", ""}, 100},
                  {2, {"Enemies/Orc Warrior", "", "", ""}, 100},
                  {2, {"Enemies/Orc Warrior", "", "", ""}, 100},
                  {2, {"Enemies/Orc Warrior", "", "", ""}, 100}});
  Load("Desert", c.currentLevel);
  // Set after loading but before the first victory, which is when the counters are read and
  // raised.
  bf::PlayerPrefs::SetInt(SavedKeys::level, c.level);
  for (int i = 0; i < c.victories; ++i) Hub().OnBattleWon.Raise();
  EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::currentLevel), c.expectCurrent);
  EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::level), c.expectLevel);
  if (c.reachedKey) {
    EXPECT_EQ(bf::PlayerPrefs::GetInt(c.reachedKey), 1);
  }
}

// The reached key is named after the new value of level, not of currentLevel: starting from 3 and
// 2, one win gives 4 and 3 and writes "level3". Two wins without a reload count twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCountersTest,
    ::testing::Values(CounterCase{"FreshWin", 0, 0, 1, 1, 1, "level1"},
                      // A skip at level 2 left "level" one behind; the next win keeps it behind.
                      CounterCase{"WinAfterSkip", 3, 2, 1, 4, 3, "level3"},
                      CounterCase{"TwoVictoriesInOneScene", 0, 0, 2, 2, 2, "level2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelCatalogueTest, PlayingPastTheLastLevelLeadsToTheEndScreen) {
  WriteCatalogue(
      {{2, {"Enemies/Orc Warrior", "", "", ""}, 100}, {2, {"Enemies/Orc Warrior", "", "", ""}, 100}});
  WriteFile("scenes/End screen.json", R"({"objects": [{"name": "The End"}]})");
  Load("Desert", 2);
  EXPECT_EQ(CoinManager::Instance->coins, 0) << "no budget is granted past the end";
  EXPECT_TRUE(EnemyManager::Instance->enemies.empty());
  // The scene changes only in the next frame, so the checks above still see the battle scene,
  // without budget and enemies.
  Frames(1);
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "End screen");
}

TEST_F(LevelCatalogueTest, LastLevelIsStillPlayed) {
  WriteCatalogue(
      {{2, {"Enemies/Orc Warrior", "", "", ""}, 100}, {2, {"Enemies/Orc Warrior", "", "", ""}, 150}});
  // The end screen exists here as well, so leaving too early would succeed and show up as a
  // different active scene.
  WriteFile("scenes/End screen.json", R"({"objects": []})");
  Load("Desert", 1);
  Frames(1);
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "Desert");
  // The two entries differ in coins, so 150 proves that the second one is played.
  EXPECT_EQ(Budget(), 150);
}

}  // namespace
