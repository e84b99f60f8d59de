// The sides as the battle code sees them: the lists the rosters publish, read as empty once the
// roster that keeps them is gone (the next scene's rosters take over without any clean-up).
#include "battle/sides.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

class Keeper : public bf::Component {
 public:
  UnitList players, army, enemies;
};

TEST(Sides, TheBattleReadsTheListsItsKeepersPublishUntilTheyAreGone) {
  bf::Engine engine;
  bf::GameObject* a = engine.CreateGameObject("Roster");
  bf::GameObject* b = engine.CreateGameObject("Enemy army");
  auto* roster = a->AddComponent<Keeper>();
  auto* foes = b->AddComponent<Keeper>();
  sides::PublishPlayers(*roster, roster->players, roster->army);
  sides::PublishEnemies(*foes, foes->enemies);
  roster->players.emplace_back(a);
  roster->army.emplace_back(a);
  roster->army.emplace_back(b);
  foes->enemies.emplace_back(b);
  EXPECT_EQ(sides::Players().size(), 1u);
  EXPECT_EQ(sides::Army().size(), 2u);
  EXPECT_EQ(sides::Enemies().size(), 1u);
  ASSERT_EQ(sides::JoinPlayers(), &roster->players);

  bf::Destroy(a);
  engine.Step(1.0f / 60);
  EXPECT_TRUE(sides::Players().empty()) << "a gone keeper's list reads as empty";
  EXPECT_TRUE(sides::Army().empty());
  EXPECT_EQ(sides::JoinPlayers(), nullptr);
  EXPECT_EQ(sides::Enemies().size(), 1u) << "the other side keeps its list";
}

}  // namespace
