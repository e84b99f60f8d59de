/*
 * Drives the unit bar of a loaded battle scene and checks that it agrees with the roster. Loading
 * a level builds the buttons, troops first and the hero last, and the tests compare each button's
 * look and state with its roster entry. Presses then go through the visible buttons, or straight
 * to a button component when it is locked, and the result is read back from the roster's
 * selection. The level must be loaded before any button is touched, because it decides what is
 * unlocked.
 */
#include "screens/character_button.h"

#include <gtest/gtest.h>

#include "battle_screen_world.h"
#include "platform/assets/prefab.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "screens/character_selector.h"
#include "screens/refused_cue.h"

namespace {

using screens_test::BattleScreenWorld;

// Expects the Button component on the same object as the CharacterButton; there is no null check.
bool Usable(const CharacterButton& button) { return button.gameObject().GetComponent<bf::Button>()->interactable; }

struct BarCase {
  int level;
  // One more than the level index at first, but five at level 6, where the count no longer follows
  // the level.
  int usableTroops;
  bool heroBar;
};
void PrintTo(const BarCase& c, std::ostream* out) {
  *out << "level " << c.level << ", " << c.usableTroops << " usable troops"
       << (c.heroBar ? ", hero bar" : "");
}

class UnitBarTest : public BattleScreenWorld, public ::testing::WithParamInterface<BarCase> {};

TEST_P(UnitBarTest, TroopTypesUnlockOnePerLevelAndTheHeroJoinsFromLevelIndexThree) {
  // Stored before the level loads, since the hero button is built during loading; the choice is
  // expected back as HeroToSpawnIndex 2.
  bf::PlayerPrefs::SetInt("Hero", 2);
  LoadLevel(GetParam().level);
  const auto& troops = Roster().troops;
  const auto& buttons = Screen().charBtns;
  // The hero adds one button after the troops, which is why buttons[i] can be paired with
  // troops[i] below.
  ASSERT_EQ(buttons.size(), troops.size() + (GetParam().heroBar ? 1 : 0));
  for (size_t i = 0; i < troops.size(); ++i) {
    const CharacterButton& button = *buttons[i];
    const bool usable = static_cast<int>(i) < GetParam().usableTroops;
    EXPECT_EQ(Usable(button), usable) << "troop " << i;
    EXPECT_EQ(button.disabledLabel->activeSelf(), !usable) << "troop " << i;
    EXPECT_FLOAT_EQ(button.UnitImage->color.a, usable ? 1.0f : 0.35f) << "troop " << i;
    EXPECT_EQ(button.CoinText->text, std::to_string(troops[i].troopCosts));
    EXPECT_EQ(button.CharacterToSpawnIndex, static_cast<int>(i));
    // The link goes both ways: the roster entry must point back to this very button.
    EXPECT_EQ(troops[i].button.get(), &button);
    EXPECT_EQ(button.selected(), i == 0);
  }
  if (GetParam().heroBar) {
    const CharacterButton& hero = *buttons.back();
    EXPECT_EQ(hero.HeroToSpawnIndex, 2);
    EXPECT_FALSE(hero.CoinText->gameObject().activeSelf());
    EXPECT_EQ(Roster().heros[2].button.get(), &hero);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, UnitBarTest,
                         ::testing::Values(BarCase{0, 1, false}, BarCase{2, 3, false}, BarCase{3, 4, true},
                                           BarCase{6, 5, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(UnitBarTest, ButtonsStackUpwardFromTheBottomOfTheBar) {
  LoadLevel(0);
  const auto& buttons = Screen().charBtns;
  ASSERT_GE(buttons.size(), 2u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const auto& rect = bf::RectTransform::Of(buttons[i]->gameObject());
    // Each button is 0.1 of the bar high with a gap of 0.0075, so button 2 runs from 0.215 to
    // 0.315.
    EXPECT_NEAR(rect.anchorMin.y, 0.1075f * i, 1e-5f);
    EXPECT_NEAR(rect.anchorMax.y, 0.1075f * i + 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(rect.anchorMax.x, 0.66f);
  }
  // A frame passes before the screen rectangles are read, so that the layout is up to date.
  Frames(1);
  EXPECT_LT(bf::RectTransform::Of(buttons[0]->gameObject()).screenRect().y,
            bf::RectTransform::Of(buttons[1]->gameObject()).screenRect().y);
}

TEST_F(UnitBarTest, PressingTroopThenHeroMovesTheOneMarkerAndTheRostersChoice) {
  LoadLevel(4);
  Press("CharacterButton.SelectCharacter", 0);  // the topmost on screen: the newest troop
  const auto& buttons = Screen().charBtns;
  // Counting every mark catches an old one left behind, which checking only the pressed button
  // would miss.
  int marked = 0;
  for (const auto& b : buttons) marked += b->selected() ? 1 : 0;
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(buttons[4]->selected());
  EXPECT_EQ(Roster().SelectedCharacter, 4);

  Press("CharacterButton.SelectHero", 0);
  marked = 0;
  for (const auto& b : buttons) marked += b->selected() ? 1 : 0;
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(buttons.back()->selected());
  // Choosing a hero must also drop the troop choice, so that the two are never selected together.
  EXPECT_FALSE(Roster().HasSelectedTroop());
  EXPECT_EQ(Roster().SelectedHero, 0);
}

TEST_F(UnitBarTest, LockedButtonsAreNotOffered) {
  LoadLevel(1);
  int offered = 0;
  // Level index 1 unlocks two troops. Locked buttons are on the bar but must not appear among
  // those a player can press.
  for (const auto& b : bf::ui::VisibleButtons()) offered += b.action == "CharacterButton.SelectCharacter" ? 1 : 0;
  EXPECT_EQ(offered, 2);
}

// A tap on a locked troop selects nothing, but the button shakes, so the finger knows it was heard.
TEST_F(UnitBarTest, ATapOnALockedTroopSelectsNothingAndShakesTheButton) {
  LoadLevel(1);
  CharacterButton& locked = *Screen().charBtns.at(3);
  ASSERT_FALSE(Usable(locked));
  const int chosen = Roster().SelectedCharacter;
  // The Press helper picks from the visible buttons, which leave out locked ones, so the component
  // is pressed directly.
  locked.gameObject().GetComponent<bf::Button>()->Press();  // what the pointer path does on a tap
  EXPECT_EQ(Roster().SelectedCharacter, chosen);
  EXPECT_FALSE(locked.selected());
  auto* cue = locked.gameObject().GetComponent<RefusedCue>();
  ASSERT_NE(cue, nullptr);
  EXPECT_TRUE(cue->playing());
  // A few frames in, the scale should have moved away from its resting value of one.
  Frames(4);
  EXPECT_NE(locked.transform().localScale(), bf::Vector3(1, 1, 1)) << "the button shakes";
  Seconds(RefusedCue::kSeconds + 0.1f);
  EXPECT_FALSE(cue->playing());
  // A troop that can be chosen never shakes.
  Screen().charBtns.at(0)->gameObject().GetComponent<bf::Button>()->Press();
  // Even after a press the usable button carries no cue component at all, not merely an idle one.
  EXPECT_EQ(Screen().charBtns.at(0)->gameObject().GetComponent<RefusedCue>(), nullptr);
}

TEST_F(UnitBarTest, ASelectorChoosesTheTroopItsNameGivesAndIgnoresABadName) {
  LoadLevel(0);
  struct Case {
    const char* name;
    int chosen;
  };
  // The order matters: after "1" is chosen, each bad name must leave that choice alone. "x2" must
  // not be read as 2, nor "-1" accepted as an index. Troop 3 is locked at level 0 and is still
  // chosen, so the selector does not look at unlocking.
  for (const Case& c : {Case{"3", 3}, Case{"1", 1}, Case{"x2", 1}, Case{"", 1}, Case{"-1", 1}}) {
    bf::GameObject* object = bf::CreateGameObject(c.name);
    auto* selector = object->AddComponent<CharacterSelector>();
    selector->Select();
    EXPECT_EQ(Roster().SelectedCharacter, c.chosen) << "name \"" << c.name << "\"";
  }
}

}  // namespace
