/*
 * Runs a level with a chosen coin budget and drives it through the hub's add, deduct and
 * clear-grid events, reading the result back with Budget(). A catalogue must be written and its
 * level loaded before an event is raised, which LoadWithBudget does in that order.
 */
#include "army/coin_manager.h"

#include <gtest/gtest.h>

#include "../battle/battle_world.h"

namespace {

using battle_test::BattleWorld;

class CoinManagerTest : public BattleWorld {
 protected:
  void LoadWithBudget(int coins) {
    WriteCatalogue({{2, {"Enemies/Orc Warrior", "", "", ""}, coins}});
    Load("Desert", 0);
  }
};

TEST_F(CoinManagerTest, LevelBudgetIsGrantedAndAnnounced) {
  LoadWithBudget(150);
  EXPECT_EQ(Budget(), 150);
  int changes = 0;
  Hub().OnCoinsChanged.Subscribe([&] { ++changes; });
  Hub().OnDeductCoins.Raise(40);
  EXPECT_EQ(Budget(), 110);
  EXPECT_EQ(changes, 1);
}

struct ClampCase {
  const char* name;
  int budget;
  int add, deduct;
  int expect;
};
void PrintTo(const ClampCase& c, std::ostream* out) {
  *out << "budget " << c.budget << ", add " << c.add << ", deduct " << c.deduct << ", expect " << c.expect;
}

class CoinClampTest : public CoinManagerTest, public ::testing::WithParamInterface<ClampCase> {};

// The add is raised before the deduct, and the budget is checked only after both. Adding -30 to 10
// would give -20, so 0 is expected.
TEST_P(CoinClampTest, BudgetStaysWithinZeroAndTheCap) {
  const ClampCase& c = GetParam();
  LoadWithBudget(c.budget);
  Hub().OnAddCoins.Raise(c.add);
  Hub().OnDeductCoins.Raise(c.deduct);
  EXPECT_EQ(Budget(), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinClampTest,
                         ::testing::Values(ClampCase{"BudgetAboveTheCap", 120000, 0, 0, 100000},
                                           ClampCase{"DeductingMoreThanTheBudget", 100, 0, 250, 0},
                                           ClampCase{"AddingTheLargestInt", 99990, 2147483647, 0, 100000},
                                           ClampCase{"DeductingTheLeastInt", 50, 0, -2147483647 - 1, 100000},
                                           ClampCase{"AddingANegativeAmount", 10, -30, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Deducting 120 leaves 30; clearing must bring back the full 150.
TEST_F(CoinManagerTest, ClearingTheGridRestoresTheLevelBudget) {
  LoadWithBudget(150);
  Hub().OnDeductCoins.Raise(120);
  Hub().ClearGrid.Raise();
  EXPECT_EQ(Budget(), 150);
}

}  // namespace
