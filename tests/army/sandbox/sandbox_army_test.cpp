// Both armies fielded in the real sandbox scene: each block's units are copies of their kind's
// template, stand on the ground facing the other side, and join the very lists the catalogue
// battle keeps, so the battle that follows is the catalogue's.
#include <gtest/gtest.h>

#include <cmath>

#include "army/character_manager.h"
#include "army/enemy_manager.h"
#include "battle/enemy.h"
#include "battle/player.h"
#include "platform/core/transform.h"
#include "sandbox_world.h"

namespace {

using sandbox_test::SandboxWorld;

// Adding a full turn before the remainder brings negative angles into range: -90 becomes 270, and
// 270 becomes 630 and then 270 again.
float Heading(const bf::GameObject& unit) { return std::fmod(unit.transform().eulerAngles().y + 360.0f, 360.0f); }

class SandboxArmyTest : public SandboxWorld {};

TEST_F(SandboxArmyTest, BlocksJoinTheirSidesListsStandingOnTheGroundFacingEachOther) {
  LoadSandbox();
  ASSERT_NE(Army().battlefield(), nullptr) << "the sandbox lays out its battlefield at start-up";
  // Drop returns an empty text when the block was fielded and the reason when it was refused.
  ASSERT_EQ(Army().Drop(Block("Bowman", 6, 10, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Archer", 4, -10, 0)), "");
  EXPECT_EQ(Roster().players.size(), 6u);
  EXPECT_EQ(Roster().army.size(), 6u) << "friendly casters find fielded troops through the army list";
  EXPECT_EQ(EnemyManager::Instance->enemies.size(), 4u);
  // The total covers both sides: 6 bowmen and 4 archers.
  EXPECT_EQ(Army().fielded(), 10);
  EXPECT_EQ(Army().setup().blocks.size(), 2u);

  for (const auto& unit : Roster().players) {
    ASSERT_TRUE(unit);
    EXPECT_NE(unit->GetComponent<Player>(), nullptr);
    EXPECT_NEAR(unit->transform().position().y, 7.9f, 0.01f) << "stands on the desert floor";
    EXPECT_GT(unit->transform().position().x, 8.0f);
    // A heading of 270 degrees looks along -x, where the orcs stand, and 90 degrees along +x.
    EXPECT_NEAR(Heading(*unit), 270.0f, 0.5f) << "faces the orcs";
  }
  for (const auto& unit : EnemyManager::Instance->enemies) {
    ASSERT_TRUE(unit);
    EXPECT_NE(unit->GetComponent<Enemy>(), nullptr);
    EXPECT_NEAR(Heading(*unit), 90.0f, 0.5f);
  }
}

TEST_F(SandboxArmyTest, ABlockThatBreaksTheRulesFieldsNothing) {
  LoadSandbox();
  // Each block breaks a single rule: the wrong half, an unknown kind, a position that is no
  // number, and a count below one. A refusal must leave neither units on the field nor an entry in
  // the setup.
  EXPECT_NE(Army().Drop(Block("Orc Warrior", 5, 10, 0)).find("beyond the orcs' half"), std::string::npos);
  EXPECT_NE(Army().Drop(Block("Dragon", 5, 10, 0)).find("no unit kind"), std::string::npos);
  EXPECT_NE(Army().Drop(Block("Swordsman", 5, NAN, 0)).find("no finite point"), std::string::npos);
  EXPECT_NE(Army().Drop(Block("Swordsman", -5, 10, 0)).find("1 to 50000"), std::string::npos);
  EXPECT_EQ(Army().fielded(), 0);
  EXPECT_TRUE(Army().setup().blocks.empty());
}

TEST_F(SandboxArmyTest, NeitherSideMayBeEmptyAndNothingIsFieldedOnceTheBattleBegins) {
  LoadSandbox();
  ASSERT_EQ(Army().Drop(Block("Swordsman", 2, 10, 0)), "");
  // A refused start must not set the battle running, since the same call has to succeed once the
  // orcs have units.
  EXPECT_EQ(Army().StartBattle(), "the orcs' side has no units");
  EXPECT_FALSE(GameStateManager::Instance->battleStarted);
  ASSERT_EQ(Army().Drop(Block("Orc Warrior", 2, -10, 0)), "");
  ASSERT_EQ(Army().StartBattle(), "");
  EXPECT_TRUE(GameStateManager::Instance->battleStarted);
  // The position is a valid one, so only the running battle can be the reason for the refusal.
  EXPECT_EQ(Army().Drop(Block("Swordsman", 2, 20, 0)), "the battle has begun");
  Army().Clear();
  // Two units on each side remain: the late swordsmen were not added and Clear removed nothing.
  EXPECT_EQ(Army().fielded(), 4) << "the field is not cleared under a running battle";
}

// A setup from elsewhere replaces what was there: another battlefield, its own blocks only.
TEST_F(SandboxArmyTest, ApplyingASetupLaysOutItsBattlefieldAndOnlyItsBlocks) {
  LoadSandbox();
  ASSERT_EQ(Army().Drop(Block("Knight", 9, 10, 0)), "");
  SandboxSetup setup;
  setup.battlefield = "Forest";
  setup.seed = 5;
  setup.blocks = {Block("Swordsman", 3, 12, 4), Block("Orc Brute", 2, -12, -4)};
  // Kept only to compare addresses, because the old battlefield is replaced by Apply and must not
  // be used afterwards.
  const bf::GameObject* desert = Army().battlefield();
  ASSERT_EQ(Army().Apply(setup), "");
  Frames(1);
  EXPECT_NE(Army().battlefield(), desert);
  EXPECT_EQ(Army().setup().battlefield, "Forest");
  EXPECT_EQ(Army().setup().seed, 5u);
  // Nine knights stood here before, so exactly three players means that none of them was carried
  // over.
  EXPECT_EQ(Army().PlayersAlive(), 3);
  EXPECT_EQ(Army().EnemiesAlive(), 2);
  // Comparing the written texts covers all fields a setup file holds in one check, the blocks and
  // their order included.
  EXPECT_EQ(sandbox_setup::ToText(Army().setup()), sandbox_setup::ToText(setup));

  // The menu is a real scene, so being loadable is not enough for a battlefield.
  setup.battlefield = "Menu";
  EXPECT_EQ(Army().Apply(setup), "the scene \"Menu\" is no battle scene");
  // Followed as a path this would lead back to the Desert scene. It is refused because a
  // battlefield is given by name.
  setup.battlefield = "../scenes/Desert";
  EXPECT_NE(Army().Apply(setup).find("no battle scene named"), std::string::npos);
  EXPECT_EQ(Army().setup().battlefield, "Forest") << "a refused battlefield changes nothing";
}

// A small battle fought to its end by the catalogue's rules: the survivors are told by kind.
TEST_F(SandboxArmyTest, TheBattleEndsWithTheSurvivorsCountedByKind) {
  LoadSandbox();
  // The knights stand at x 2 and the bowmen behind them at x 6, so the melee fighters are nearer
  // to the orcs at x -4.
  ASSERT_EQ(Army().Drop(Block("Knight", 6, 2, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Bowman", 4, 6, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Warrior", 2, -4, 0)), "");
  ASSERT_EQ(Army().StartBattle(), "");
  // At sixty frames a second this is one minute. The limit makes a battle that never ends fail the
  // test instead of hanging it.
  for (int frame = 0; frame < 60 * 60 && !GameStateManager::Instance->battleOver; ++frame) Frames(1);
  ASSERT_TRUE(GameStateManager::Instance->battleOver) << "ten against two is over within a minute";
  EXPECT_EQ(Army().EnemiesAlive(), 0);
  int counted = 0;
  // Adding up the counts by kind and comparing them with PlayersAlive shows that no survivor is
  // left out or counted twice.
  for (const auto& [kind, n] : Army().Survivors(CharacterFaction::Player)) {
    EXPECT_TRUE(kind == "Knight" || kind == "Bowman") << kind;
    counted += n;
  }
  EXPECT_EQ(counted, Army().PlayersAlive());
  EXPECT_GT(counted, 0);
  // A beaten side gives an empty result, not its kinds with a count of zero.
  EXPECT_TRUE(Army().Survivors(CharacterFaction::Enemy).empty());
}

}  // namespace
