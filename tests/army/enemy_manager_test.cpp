/*
 * Loads the Desert scene with a catalogue written for the test and checks where the enemy
 * formation ends up. The catalogue, and in some tests a changed copy of the Level Setup prefab,
 * must be written before Load, because the army is placed from them during loading. The results
 * are then read from the enemies list of EnemyManager::Instance.
 */
#include "army/enemy_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../battle/battle_world.h"
#include "platform/core/transform.h"

namespace {

using battle_test::BattleWorld;

class EnemyArmyTest : public BattleWorld {
 protected:
  static std::vector<bf::Vector3> Positions() {
    std::vector<bf::Vector3> out;
    for (const auto& enemy : EnemyManager::Instance->enemies) out.push_back(enemy->transform().position());
    return out;
  }
  // The enemies' parent moved to the world origin's column, to read slot offsets directly.
  void CentreTheArmy() const {
    // Only the Enemies entry of the shipped prefab is changed. Its height of 30 lies far above the
    // ground, so a unit found at 7.9 was set on the ground and did not just take its parent's
    // height.
    WriteFile("prefabs/Level Setup.json", [] {
      std::ifstream in(std::string(BF_SOURCE_ASSETS_DIR) + "/prefabs/Level Setup.json");
      nlohmann::json setup = nlohmann::json::parse(in);
      for (auto& child : setup["children"])
        if (child["name"] == "Enemies") child["position"] = {0, 30, 0};
      return setup.dump();
    }());
  }
};

TEST_F(EnemyArmyTest, FormationStandsRowAfterRowTwoUnitsApartOnTheGroundFacingThePlayers) {
  CentreTheArmy();
  const std::string w = "Enemies/Orc Warrior";
  WriteCatalogue({{2, {w, w, w, w}, 100}});
  Load("Desert");
  // In a formation of size n the first row and column stand at offset n, and each further one 2
  // less: 2 and 0 here, 3, 1 and -1 for size 3. The column changes fastest, so z varies before x.
  const std::vector<bf::Vector3> expected{{2, 7.9f, 2}, {2, 7.9f, 0}, {0, 7.9f, 2}, {0, 7.9f, 0}};
  const auto placed = Positions();
  ASSERT_EQ(placed.size(), expected.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_NEAR(placed[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(placed[i].y, expected[i].y, 1e-2f) << i;
    EXPECT_NEAR(placed[i].z, expected[i].z, 1e-3f) << i;
    bf::GameObject* enemy = EnemyManager::Instance->enemies[i].get();
    EXPECT_NEAR(enemy->transform().forward().x, 1.0f, 1e-3f) << "enemies face +x, towards the players";
    EXPECT_EQ(enemy->transform().parent(), &EnemyManager::Instance->enemiesParent->transform());
  }
}

TEST_F(EnemyArmyTest, EmptyEntryLeavesItsSlotFree) {
  CentreTheArmy();
  const std::string w = "Enemies/Orc Warrior";
  // The empty string is entry 4 of nine, so row 1 and column 1 of a size 3 formation: 3 - 2 = 1 on
  // both axes, the spot checked below.
  WriteCatalogue({{3, {w, w, w, w, "", w, w, w, w}, 100}});
  Load("Desert");
  const auto placed = Positions();
  ASSERT_EQ(placed.size(), 8u);
  for (const auto& p : placed)
    EXPECT_FALSE(std::abs(p.x - 1) < 1e-3f && std::abs(p.z - 1) < 1e-3f) << "the centre slot";
}

TEST_F(EnemyArmyTest, ZeroSizedFormationPlacesNothingAndNeverRaisesAVictory) {
  WriteCatalogue({{0, {}, 100}});
  Load("Desert");
  int won = 0;
  Hub().OnBattleWon.Subscribe([&] { ++won; });
  // Two seconds of frames give an army that was empty from the start time to be mistaken for a
  // beaten one.
  Seconds(2);
  EXPECT_TRUE(EnemyManager::Instance->enemies.empty());
  EXPECT_EQ(won, 0);
}

TEST_F(EnemyArmyTest, SlotsOffTheGroundStayEmpty) {
  WriteFile("prefabs/Level Setup.json", [] {
    std::ifstream in(std::string(BF_SOURCE_ASSETS_DIR) + "/prefabs/Level Setup.json");
    nlohmann::json setup = nlohmann::json::parse(in);
    for (auto& child : setup["children"])
      if (child["name"] == "Enemies") child["position"] = {-72, 7.9f, 0};  // at the field's far edge
    return setup.dump();
  }());
  const std::string w = "Enemies/Orc Warrior";
  WriteCatalogue({{4, std::vector<std::string>(16, w), 100}});
  Load("Desert");
  // Rows stand at x = -68, -70, -72 and -74; the field ends at -73, so the last row has no ground.
  EXPECT_EQ(EnemyManager::Instance->enemies.size(), 12u);
  // The count alone would not tell which row was left out.
  for (const auto& p : Positions()) EXPECT_GT(p.x, -73);
}

}  // namespace
