/*
 * Loads the battle scene at a chosen saved level, places units by tapping cells, raises the hub's
 * events, and checks the cells, the roster and the budget that result. The catalogue has to be
 * written before Load, and a troop or hero has to be chosen before a tap does anything. Cells,
 * roster and budget change together: a placement occupies a cell, hides its sprite, adds a player
 * and, for troops, takes coins, while ClearGrid undoes this. Starting the battle removes the grid,
 * so cells must not be used after it.
 */
#include "army/grid_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <nlohmann/json.hpp>

#include "../battle/battle_world.h"
#include "army/grid_cell.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace {

using battle_test::BattleWorld;
using battle_test::LevelSpec;

// The saved level is an index from zero and the tests here load up to 7, so eight entries are
// needed for that level to exist.
std::vector<LevelSpec> EightLevels(int coins) {
  std::vector<LevelSpec> levels;
  for (int i = 0; i < 8; ++i) levels.push_back({2, {"Enemies/Orc Warrior", "", "", ""}, coins});
  return levels;
}

int TroopCells() {
  int count = 0;
  // The loops include gridX and gridZ themselves and count just the places where CellAt gives a
  // cell, so a row or column without cells adds nothing.
  for (int i = 0; i <= GridManager::Instance->gridX; ++i)
    for (int j = 0; j <= GridManager::Instance->gridZ; ++j)
      count += GridManager::Instance->CellAt(i, j) ? 1 : 0;
  return count;
}

struct SizeCase {
  int level;
  int cells;
  size_t heroCells;
};
// GoogleTest calls this to show the parameter of a failed case; without it the struct would be
// printed as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << "level " << c.level << ", " << c.cells << " troop cells, " << c.heroCells << " hero cells";
}

class GridSizeTest : public BattleWorld, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(GridSizeTest, GridGrowsWithTheSavedLevel) {
  WriteCatalogue(EightLevels(100));
  Load("Desert", GetParam().level);
  ASSERT_TRUE(GridManager::Instance);
  EXPECT_EQ(TroopCells(), GetParam().cells);
  EXPECT_EQ(GridManager::Instance->heroCells.size(), GetParam().heroCells);
  // Counting the children as well catches objects left under the parent that neither list knows.
  // At level 3 that is 16 + 2 = 18.
  const int under = GridManager::Instance->gridParent->transform().childCount();
  EXPECT_EQ(under, GetParam().cells + static_cast<int>(GetParam().heroCells));
}

// The cases sit on both sides of each change: 2 × 2 without hero cells at level 2, 4 × 4 from 3 to
// 6, and 6 × 6 at 7.
INSTANTIATE_TEST_SUITE_P(Levels, GridSizeTest,
                         ::testing::Values(SizeCase{2, 4, 0}, SizeCase{3, 16, 2}, SizeCase{6, 16, 2},
                                           SizeCase{7, 36, 2}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

class GridTest : public BattleWorld {
 protected:
  // The 4 × 4 grid with its origin at the world origin and a spacing of 2.
  void LoadFourByFourAtOrigin(int coins) {
    WriteCatalogue(EightLevels(coins));
    Load("Desert", 3);
  }
  static void TapHeroCell(size_t k) {
    // The tap goes straight to the cell's components, without camera or ray, so these tests don't
    // depend on the view. The at() call throws if the level has no such hero cell.
    bf::GameObject& cell = GridManager::Instance->heroCells.at(k)->gameObject();
    for (auto& c : cell.components()) c->OnPointerDown();
  }
  static bool Shown(bf::GameObject& cell) {
    // A cell shows its sprite while it is free and hides it while a unit stands on it, so this
    // should agree with isOccupied.
    return cell.transform().Find("Sprite")->gameObject().activeSelf();
  }
};

TEST_F(GridTest, CellsStandAtTheSpacingFromTheOriginAndHeroCellsBesideThem) {
  WriteCatalogue(EightLevels(100));
  // Every grid origin in the prefab is moved to zero, so that whichever one the level uses, a
  // cell's position is just its index times the spacing.
  WriteFile("prefabs/Level Setup.json", [] {
    std::ifstream in(std::string(BF_SOURCE_ASSETS_DIR) + "/prefabs/Level Setup.json");
    nlohmann::json setup = nlohmann::json::parse(in);
    for (auto& child : setup["children"])
      if (child["name"] == "Grid Origins")
        for (auto& origin : child["children"]) origin["position"] = {0, 0, 0};
    return setup.dump();
  }());
  Load("Desert", 3);
  // Sixteen different spots prove that no two cells share a place.
  std::set<std::pair<int, int>> spots;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3; ++j) {
      const bf::Vector3 p = GridManager::Instance->CellAt(i, j)->transform().position();
      EXPECT_FLOAT_EQ(p.y, 0);
      spots.insert({static_cast<int>(p.x), static_cast<int>(p.z)});
      EXPECT_FLOAT_EQ(p.x, 2.0f * i);
      EXPECT_FLOAT_EQ(p.z, 2.0f * j);
    }
  EXPECT_EQ(spots.size(), 16u);
  ASSERT_EQ(GridManager::Instance->heroCells.size(), 2u);
  const bf::Vector3 below = GridManager::Instance->heroCells[0]->transform().position();
  const bf::Vector3 beyond = GridManager::Instance->heroCells[1]->transform().position();
  // Both hero cells stand at x 4, in line with row 2. One is a spacing before column 0, at z -2,
  // and the other a spacing past column 3, at 6 + 2 = 8.
  EXPECT_EQ(below, bf::Vector3(4, 0, -2));
  EXPECT_EQ(beyond, bf::Vector3(4, 0, 8));
}

TEST_F(GridTest, TapDeploysUntilTheBudgetRunsOutThenIsRefused) {
  LoadFourByFourAtOrigin(150);
  const int knight = 2;  // 40 coins
  ASSERT_EQ(Roster().troops[knight].troopCosts, 40);
  PlaceTroop(knight, 0, 0);
  PlaceTroop(knight, 0, 1);
  PlaceTroop(knight, 0, 2);
  // 150 - 3 × 40 leaves 30, less than a knight costs, so the fourth tap has to be refused without
  // changing the budget, the roster or the cell.
  EXPECT_EQ(Budget(), 30);
  EXPECT_EQ(Roster().players.size(), 3u);
  PlaceTroop(knight, 0, 3);
  EXPECT_EQ(Budget(), 30);
  EXPECT_EQ(Roster().players.size(), 3u);
  EXPECT_FALSE(GridManager::Instance->CellAt(0, 3)->GetComponent<gridcell>()->isOccupied());
  EXPECT_TRUE(Shown(*GridManager::Instance->CellAt(0, 3)));
}

// On a 6 x 6 grid seen from behind the army, a placed knight covers on screen part of the cells
// beyond it. A tap there belongs to the free cell under the finger, not to the knight.
TEST_F(GridTest, ATapGoesToTheCellUnderTheFingerEvenWhereAPlacedUnitCoversIt) {
  // Even 36 knights at 40 coins cost only 1440, so no tap in this test can fail for lack of money.
  WriteCatalogue(EightLevels(5000));
  Load("Desert", 7);
  Frames(1);
  const int knight = 2;
  // Knights fill the cells with an even index sum like one colour of a chessboard, which leaves
  // the free cells with knights beside them.
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 5; ++j)
      if ((i + j) % 2 == 0) PlaceTroop(knight, i, j);
  Frames(1);
  // Brings the colliders to where the transforms now are, so that the rays below meet the knights
  // just placed.
  bf::Physics::SyncTransforms();
  bf::Camera* camera = bf::Camera::main();
  ASSERT_NE(camera, nullptr);
  int covered = 0;
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 5; ++j) {
      bf::GameObject* cell = GridManager::Instance->CellAt(i, j);
      // Only cells left free by the chessboard are tried, each once. A successful tap fills its
      // cell, so later cells may be covered by these new units too.
      if ((i + j) % 2 == 0 || !cell) continue;
      // Aim a little above the cell's centre, where a unit standing in front hides it.
      const bf::Vector3 s = camera->WorldToScreenPoint(cell->transform().position() + bf::Vector3(0, 0.05f, 0));
      const bf::Vector2 point(s.x, s.y);
      bf::RaycastHit nearest;
      if (!bf::Physics::Raycast(camera->ScreenPointToRay(point), nearest)) continue;
      if (nearest.collider->gameObject().layer == cell->layer) continue;  // nothing in front of it
      ++covered;
      SCOPED_TRACE("cell " + std::to_string(i) + "," + std::to_string(j));
      const size_t before = Roster().players.size();
      // The plain ray above met something else first, yet the pick must return the cell. The pick
      // also acts as the tap, which is why the cell is occupied afterwards.
      EXPECT_EQ(bf::PhysicsPick(point), cell);
      // Ends this press before the next cell is picked.
      bf::PhysicsRelease();
      EXPECT_TRUE(cell->GetComponent<gridcell>()->isOccupied());
      EXPECT_EQ(Roster().players.size(), before + 1);
    }
  EXPECT_GT(covered, 0) << "no free cell is covered by a knight on screen: the case is not shown";
}

TEST_F(GridTest, OnceTheBattleStartsTapsTakeTheNearestColliderAgain) {
  WriteCatalogue(EightLevels(5000));
  Load("Desert", 7);
  Frames(1);
  // A nonzero mask makes picks prefer its layers over nearer colliders. It belongs to the physics
  // world, not to the grid, so it has to be reset when the placing ends.
  ASSERT_NE(bf::PhysicsWorld::Get().pickFirstLayers, 0);
  PlaceTroop(0, 0, 0);
  Hub().OnBattleStart.Raise();
  EXPECT_EQ(bf::PhysicsWorld::Get().pickFirstLayers, 0);
  // The grid can also go away without a battle. Loading the scene again sets the mask anew, and
  // leaving for the menu must reset it just as the battle start did.
  Load("Desert", 7);
  Frames(1);
  ASSERT_NE(bf::PhysicsWorld::Get().pickFirstLayers, 0);
  Load("Menu");
  Frames(1);
  EXPECT_EQ(bf::PhysicsWorld::Get().pickFirstLayers, 0) << "a scene without the grid takes taps as they come";
}

TEST_F(GridTest, TheLastCoinsBuyATroopAndTheNextTapIsRefused) {
  LoadFourByFourAtOrigin(40);
  const int swordsman = 0;  // 20 coins
  // The second purchase is made with exactly 20 coins left for a price of 20, so a price equal to
  // the budget must be accepted.
  PlaceTroop(swordsman, 1, 0);
  PlaceTroop(swordsman, 1, 1);
  EXPECT_EQ(Budget(), 0);
  PlaceTroop(swordsman, 1, 2);
  EXPECT_EQ(Roster().players.size(), 2u);
}

TEST_F(GridTest, TakenCellIgnoresTapsAndDeployedTroopStandsOnItFacingTheEnemy) {
  LoadFourByFourAtOrigin(500);
  PlaceTroop(0, 2, 2);
  // With 500 coins the second tap is affordable, so only the taken cell can be the reason it does
  // nothing.
  PlaceTroop(0, 2, 2);
  ASSERT_EQ(Roster().players.size(), 1u);
  bf::GameObject* unit = Roster().players[0].get();
  EXPECT_EQ(unit->transform().position(), GridManager::Instance->CellAt(2, 2)->transform().position());
  EXPECT_EQ(unit->transform().parent(), &Roster().playersParent->transform());
  // Facing -x is towards the enemies, who face +x.
  EXPECT_NEAR(unit->transform().forward().x, -1.0f, 1e-4f);
  EXPECT_EQ(Roster().army.size(), 1u);
}

TEST_F(GridTest, HeroCellsHoldOneHeroThatMovesToTheLastTappedCell) {
  LoadFourByFourAtOrigin(100);
  // Choosing a hero drops the troop choice to -1, so only one of the two choices holds at a time.
  Hub().HeroIndex.Raise(0);
  EXPECT_EQ(Roster().SelectedCharacter, -1);
  TapHeroCell(0);
  // The second tap moves the hero already standing instead of adding another: the first cell is
  // freed and shown again, and the roster stays at one.
  TapHeroCell(1);
  auto& a = GridManager::Instance->heroCells[0]->gameObject();
  auto& b = GridManager::Instance->heroCells[1]->gameObject();
  EXPECT_FALSE(a.GetComponent<GridCellHero>()->isOccupied());
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(b.GetComponent<GridCellHero>()->isOccupied());
  EXPECT_FALSE(Shown(b));
  ASSERT_EQ(Roster().players.size(), 1u);
  bf::GameObject* hero = Roster().players[0].get();
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_TRUE(hero->CompareTag("Hero"));
  EXPECT_EQ(hero->transform().position(), b.transform().position());
  EXPECT_EQ(Budget(), 100) << "the hero is free";
  EXPECT_TRUE(Roster().army.empty()) << "heroes are not part of the army";
}

// Each kind of cell obeys only its own choice. Raising one index clears the other, so a troop cell
// ignores taps while a hero is chosen, and a hero cell while a troop is.
TEST_F(GridTest, WithoutAChoiceTroopAndHeroCellsIgnoreTaps) {
  LoadFourByFourAtOrigin(100);
  Hub().HeroIndex.Raise(0);
  for (auto& c : GridManager::Instance->CellAt(0, 0)->components()) c->OnPointerDown();
  EXPECT_TRUE(Roster().players.empty());
  Hub().CharacterIndex.Raise(1);
  EXPECT_EQ(Roster().SelectedHero, -1);
  TapHeroCell(0);
  EXPECT_TRUE(Roster().players.empty());
}

TEST_F(GridTest, ClearGridFreesEveryCellRemovesTroopsHidesTheHeroAndRefunds) {
  LoadFourByFourAtOrigin(100);
  PlaceTroop(0, 0, 0);
  PlaceTroop(1, 1, 0);
  Hub().HeroIndex.Raise(0);
  TapHeroCell(0);
  // Handles are kept because the clearing destroys the troops: a handle then tests false, where a
  // plain pointer would dangle. The hero was placed last, after two troops, so it is entry 2.
  bf::Handle<bf::GameObject> troop = Roster().players[0];
  bf::Handle<bf::GameObject> hero = Roster().players[2];
  Hub().ClearGrid.Raise();
  // The destroyed troops are gone only after a frame has run.
  Frames(1);
  EXPECT_FALSE(troop) << "troops are destroyed";
  ASSERT_TRUE(hero) << "the hero stays prepared";
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_TRUE(Roster().players.empty());
  // The two entries stay in the list with their units gone, so code walking the army has to skip
  // empty handles.
  EXPECT_EQ(Roster().army.size(), 2u) << "the army keeps its entries";
  EXPECT_EQ(Budget(), 100);
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3; ++j) {
      EXPECT_FALSE(GridManager::Instance->CellAt(i, j)->GetComponent<gridcell>()->isOccupied());
      EXPECT_TRUE(Shown(*GridManager::Instance->CellAt(i, j)));
    }
  EXPECT_FALSE(GridManager::Instance->heroCells[0]->isOccupied());
  // The same hero can be deployed again.
  TapHeroCell(1);
  // HeroIndex was not raised again, so the hero choice outlives the clearing.
  ASSERT_EQ(Roster().players.size(), 1u);
  EXPECT_EQ(Roster().players[0].get(), hero.get());
}

// The Healer troop has a template of its own: clearing removes it like any troop, so a Healer
// placed afterwards looks after the new army, not a hidden leftover.
TEST_F(GridTest, ClearGridRemovesHealerTroopsLikeEveryOtherTroop) {
  LoadFourByFourAtOrigin(400);
  PlaceTroop(4, 0, 0);
  ASSERT_EQ(Roster().players.size(), 1u);
  bf::Handle<bf::GameObject> cleared = Roster().players[0];
  EXPECT_NE(cleared->tag, "Hero") << "a troop is not the hero";
  Hub().ClearGrid.Raise();
  Frames(1);
  EXPECT_FALSE(cleared) << "the cleared Healer is gone, not hidden";
  PlaceTroop(4, 0, 0);
  PlaceTroop(0, 1, 0);
  // The army list still holds the cleared Healer's entry, so it has three entries, of which only
  // those with a living unit are counted.
  int standing = 0;
  for (const auto& unit : Roster().army) standing += unit ? 1 : 0;
  EXPECT_EQ(standing, 2) << "only the new Healer and Swordsman are left for a Healer to walk to";
}

TEST_F(GridTest, BattleStartRemovesTheWholeGrid) {
  LoadFourByFourAtOrigin(100);
  PlaceTroop(0, 0, 0);
  Hub().OnBattleStart.Raise();
  Frames(1);
  EXPECT_EQ(GridManager::Instance->CellAt(0, 0), nullptr);
  EXPECT_FALSE(GridManager::Instance->gridParent);
  EXPECT_TRUE(GameStateManager::Instance->battleStarted);
}

TEST_F(GridTest, LastPlayerRemovalRaisesTheDefeatAtOnce) {
  LoadFourByFourAtOrigin(100);
  PlaceTroop(0, 0, 0);
  PlaceTroop(0, 0, 1);
  int lost = 0;
  Hub().OnBattleLost.Subscribe([&] { ++lost; });
  // No frame runs between the removals and the checks, so the defeat must be raised from within
  // the event. The first removal moves the second unit to the front, which is why index 0 is used
  // twice.
  Hub().RemovePlayer.Raise(Roster().players[0].get());
  EXPECT_EQ(lost, 0);
  Hub().RemovePlayer.Raise(Roster().players[0].get());
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(GameStateManager::Instance->battleOver);
}

}  // namespace
