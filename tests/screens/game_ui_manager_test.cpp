/*
 * Plays levels on the battle screen and checks what the player sees and what is stored during
 * placement, battle, pause, victory and defeat. A typical test loads a level, places troops and
 * starts, kills one side, then lets game time run until the end panel is up and its buttons can be
 * pressed. Results are read from the screen's objects, the wallet and PlayerPrefs, while
 * GameStateManager tells whether the battle has started or ended. Tests of a reload keep a handle
 * to the old screen manager and run frames until it turns false. Two parameterized suites vary the
 * level reached and the level played.
 */
#include "screens/game_ui_manager.h"

#include <gtest/gtest.h>

#include "battle_screen_world.h"
#include "platform/store/store.h"
#include "screens/dialog.h"
#include "screens/message_dialog.h"

namespace {

using screens_test::BattleScreenWorld;

class GameUIManagerTest : public BattleScreenWorld {};

TEST_F(GameUIManagerTest, PlacementShowsTheLevelTheBudgetAndNothingEarned) {
  // Levels are counted from 0 but shown from 1, so level 0 reads "Level 1". The second argument is
  // the budget that the coin label must show.
  LoadLevel(0, 150);
  ASSERT_TRUE(GameUIManager::Instance);
  EXPECT_EQ(TextOf(Screen().levelsTextTmp), "Level 1");
  EXPECT_EQ(TextOf(Screen().coinsTextTmp), "150");
  EXPECT_EQ(TextOf(Screen().currentCoinsText), "0");
  EXPECT_TRUE(Shown(Screen().playerButtonMenu));
  EXPECT_TRUE(Shown(Screen().troopPlacementUI));
  EXPECT_FALSE(Shown(Screen().battleUI));
  EXPECT_FALSE(Shown(Screen().pauseButton));
  EXPECT_FALSE(Shown(Screen().pauseMenu));
  EXPECT_FALSE(Shown(Screen().endBG));
  // The end panels are hidden by a scale of 0, unlike the objects above, which are checked with
  // Shown.
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelVictory), 0);
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelDefeat), 0);
}

TEST_F(GameUIManagerTest, PlacingATroopAndClearingTheGridKeepTheBudgetLabelTrue) {
  LoadLevel(3, 150);
  PlaceTroop(0, 0, 0);
  PlaceTroop(0, 1, 0);
  // The remaining budget is read instead of written out, so the test holds whatever the two troops
  // cost, as long as they cost something.
  const int afterTwo = Budget();
  EXPECT_LT(afterTwo, 150);
  EXPECT_EQ(TextOf(Screen().coinsTextTmp), std::to_string(afterTwo));
  Press("GameUIManager.ClearGrid");
  Frames(1);
  // Clearing gives back the full price of both troops, so the budget returns to exactly 150.
  EXPECT_EQ(Budget(), 150);
  EXPECT_EQ(TextOf(Screen().coinsTextTmp), "150");
  EXPECT_TRUE(Roster().players.empty());
}

TEST_F(GameUIManagerTest, ATroopBeyondTheBudgetIsRefusedAndTheLabelStays) {
  LoadLevel(3, 25);
  // The first troop leaves 25 - 20 = 5, too little for the second, so the roster stays at one and
  // the label must match the unspent rest.
  PlaceTroop(0, 0, 0);  // 20 of 25
  PlaceTroop(0, 1, 0);  // refused
  EXPECT_EQ(Roster().players.size(), 1u);
  EXPECT_EQ(TextOf(Screen().coinsTextTmp), std::to_string(Budget()));
}

TEST_F(GameUIManagerTest, StartWithAnEmptyGridIsRefusedAndStaysInPlacement) {
  LoadLevel(0);
  int starts = 0;
  // Subscribed before the press, so a start that slipped through would be counted.
  Hub().OnBattleStart.Subscribe([&] { ++starts; });
  Press("GameUIManager.StartBattle");
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(GameStateManager::Instance->battleStarted);
  EXPECT_TRUE(Shown(Screen().troopPlacementUI));
  ASSERT_TRUE(MessageDialog::Instance);
  EXPECT_TRUE(MessageDialog::Instance->IsShowing());
  EXPECT_EQ(MessageDialog::Instance->title(), "No Units");
  EXPECT_EQ(MessageDialog::Instance->message(), "You haven't placed any units on the grid.");
  // Once the notice is dismissed the start button must be visible again, so the player can place
  // units and retry.
  Press("MessageDialog.Ok");
  Frames(1);
  EXPECT_TRUE(Visible("GameUIManager.StartBattle"));
}

TEST_F(GameUIManagerTest, AnAdThatPaysNothingSaysSo) {
  LoadLevel(0);
  PlaceAndStart();
  KillEveryEnemy();
  // Victory comes one second after the last kill and the panel two seconds after that, which
  // leaves 0.6 s of the 3.6 for it to grow to full size.
  Seconds(3.6f);
  Press("GameUIManager.MultiplyCoins");
  ASSERT_TRUE(MessageDialog::Instance);
  EXPECT_EQ(MessageDialog::Instance->title(), "No Ads");
  EXPECT_EQ(MessageDialog::Instance->message(), "Ads are not available at the moment.");
}

TEST_F(GameUIManagerTest, TheRestartQuestionRestartsOnlyOnYes) {
  LoadLevel(2);
  PlaceAndStart();
  Press("GameUIManager.Pause");
  Press("GameUIManager.Show_Restart_Confirmation");
  ASSERT_TRUE(Dialog::Instance);
  EXPECT_EQ(Dialog::Instance->title(), "RESTART");
  EXPECT_EQ(Dialog::Instance->message(), "Are you sure you want to restart the game?");
  Press("Dialog.No");
  // Gives a reload set off by mistake time to happen before the battle is checked.
  Seconds(3);
  EXPECT_TRUE(GameStateManager::Instance->battleStarted) << "no: the battle goes on";
  EXPECT_TRUE(Shown(Screen().pauseMenu));
  // The handle turns false when the old screen manager is destroyed, which is how the test notices
  // the reload.
  const bf::Handle<GameUIManager> before = GameUIManager::Instance;
  Press("GameUIManager.Show_Restart_Confirmation");
  Press("Dialog.Yes");
  // Stops as soon as the old manager is gone. Running out of the 600 frames fails nothing by
  // itself, so the check after the loop is needed.
  for (int frame = 0; frame < 600 && before; ++frame) Frames(1);
  EXPECT_FALSE(before) << "yes: the level reloads";
  // Pausing set the time scale to 0, and a restart that left it there would open the level frozen.
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1);
}

TEST_F(GameUIManagerTest, GivingUpAsksFirst) {
  LoadLevel(0);
  PlaceAndStart();
  Press("GameUIManager.Pause");
  // The question is raised from the pause menu, and the menu scene is expected only after Yes.
  Press("GameUIManager.Show_Mainmenu_Confirmation");
  ASSERT_TRUE(Dialog::Instance);
  EXPECT_EQ(Dialog::Instance->title(), "GIVE UP?");
  EXPECT_EQ(Dialog::Instance->message(), "Are you sure you want to return to main menu?");
  Press("Dialog.Yes");
  EXPECT_TRUE(WaitForScene("Menu"));
}

TEST_F(GameUIManagerTest, StartSwapsPlacementForTheBattleControls) {
  LoadLevel(0);
  PlaceAndStart();
  Frames(1);
  EXPECT_FALSE(Shown(Screen().playerButtonMenu));
  EXPECT_FALSE(Shown(Screen().heroButtonParent));
  EXPECT_FALSE(Shown(Screen().troopPlacementUI));
  EXPECT_TRUE(Shown(Screen().battleUI));
  EXPECT_FALSE(Shown(Screen().joystickObstructor));
  EXPECT_TRUE(Visible("GameUIManager.Pause"));
  EXPECT_FALSE(Visible("CharacterButton.SelectCharacter"));
}

TEST_F(GameUIManagerTest, VictoryPanelGrowsInTwoSecondsAfterTheWinWithTheEarnings) {
  LoadLevel(0);
  PlaceAndStart();
  // Read before the kills, because the victory itself pays the earnings into the wallet.
  const int before = Wallet();
  KillEveryEnemy();
  Seconds(1.1f);  // the victory itself waits a second
  ASSERT_TRUE(GameStateManager::Instance->battleOver);
  const int earned = Earned();
  EXPECT_EQ(earned, 40);
  EXPECT_EQ(Wallet(), before + earned);
  // Now 2.9 s after the kills, about 1.9 s after the victory, so just short of the panel's two
  // seconds.
  Seconds(1.8f);
  EXPECT_FALSE(Shown(Screen().endBG)) << "the panel waits two seconds";
  // Now 3.7 s after the kills, about 2.7 s after the victory, which covers both the wait and the
  // growth to full scale.
  Seconds(0.8f);
  EXPECT_TRUE(Shown(Screen().endBG));
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelVictory), 1);
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelDefeat), 0);
  EXPECT_EQ(TextOf(Screen().levelRewardText), "40");
  EXPECT_FALSE(Shown(Screen().pauseButton));
  EXPECT_FALSE(Screen().levelsTextTmp->gameObject().activeSelf());
  EXPECT_TRUE(Visible("GameUIManager.NextLevel"));
  EXPECT_TRUE(Visible("GameUIManager.MultiplyCoins"));
}

TEST_F(GameUIManagerTest, DefeatShowsTheDefeatPanelWithNothingEarned) {
  LoadLevel(0);
  PlaceAndStart();
  const int before = Wallet();
  KillEveryPlayer();
  // Enough for the defeat panel to be at full size, whereas the victory tests run 3.6 s because a
  // win is itself delayed by a second.
  Seconds(2.5f);
  EXPECT_TRUE(GameStateManager::Instance->battleOver);
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelDefeat), 1);
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelVictory), 0);
  EXPECT_EQ(TextOf(Screen().levelRewardText), "0");
  EXPECT_EQ(Wallet(), before);
  EXPECT_TRUE(Visible("GameUIManager.Restart"));
  EXPECT_TRUE(Visible("GameUIManager.SkipLevel"));
  EXPECT_TRUE(Visible("GameUIManager.MainMenu"));
}

TEST_F(GameUIManagerTest, PauseFreezesTheGameAndHoldsTheEndPanelBack) {
  LoadLevel(0);
  PlaceAndStart();
  KillEveryPlayer();
  // Pauses half a second into the panel's wait, so the rest of that wait has to survive the pause.
  Seconds(0.5f);
  Press("GameUIManager.Pause");
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 0);
  EXPECT_TRUE(Shown(Screen().pauseMenu));
  EXPECT_FALSE(Shown(Screen().pauseButton));
  // Frames keep running, but at time scale 0 these five seconds must not count towards the wait.
  Seconds(5);
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelDefeat), 0) << "paused: the panel must wait";
  Press("GameUIManager.Resume");
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1);
  EXPECT_FALSE(Shown(Screen().pauseMenu));
  // Unpaused time since the defeat is now 0.5 + 1.0 = 1.5 s, still too early for the panel.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelDefeat), 0);
  // At 0.5 + 1.0 + 1.2 = 2.7 s of unpaused time the panel must be fully grown, which shows that
  // the wait resumed where it stopped.
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(PanelScale(Screen().endPanelDefeat), 1);
}

TEST_F(GameUIManagerTest, MultiplyPaysTheEarningsOnceMoreAndShowsThemDoubled) {
  LoadLevel(0);
  PlaceAndStart();
  KillEveryEnemy();
  Seconds(3.6f);
  const int afterVictory = Wallet();
  // Calls the ad's result handler directly, as if an ad had paid, because the scene has no ad
  // service.
  Screen().MultiplyCoinsResult(true);
  EXPECT_EQ(Wallet(), afterVictory + 40);
  EXPECT_EQ(TextOf(Screen().levelRewardText), "80");
  // A second payout adds another 40 to the wallet, 80 in total, but the label stays at 80: it
  // shows the level's earnings doubled, not a running sum.
  Screen().MultiplyCoinsResult(true);
  EXPECT_EQ(Wallet(), afterVictory + 80);
  EXPECT_EQ(TextOf(Screen().levelRewardText), "80");
}

TEST_F(GameUIManagerTest, AnAdThatPaysNothingChangesNothing) {
  LoadLevel(4);
  PlaceAndStart();
  KillEveryEnemy();
  Seconds(3.6f);
  // Wallet and level are noted after the victory has paid out, so any later change could only come
  // from the two refused ads.
  const int wallet = Wallet();
  const int level = bf::PlayerPrefs::GetInt("currentLevel");
  // Without an ad service in the scene the request answers false at once.
  Press("GameUIManager.MultiplyCoins");
  Screen().SkipLevelResult(false);
  // Going on to another level waits half a second before loading, so a full second is needed to be
  // sure that no load was started.
  Seconds(1);
  EXPECT_EQ(Wallet(), wallet);
  EXPECT_EQ(TextOf(Screen().levelRewardText), "40");
  EXPECT_EQ(bf::PlayerPrefs::GetInt("currentLevel"), level);
  EXPECT_EQ(SceneName(), "Desert");
}

TEST_F(GameUIManagerTest, SkipAfterADefeatMovesOnOneLevel) {
  LoadLevel(4);
  // The saved progress is set to the level being played, so the skip moves on from 4 to 5.
  bf::PlayerPrefs::SetInt("level", 4);
  PlaceAndStart();
  KillEveryPlayer();
  Seconds(2.5f);
  int nextLevels = 0;
  // Subscribed on the current scene's hub, and the count is checked before the reload replaces
  // that scene.
  Hub().OnNextLevel.Subscribe([&] { ++nextLevels; });
  // Levels 4 and 5 both play in "Desert", so the scene's name cannot prove that a load took place.
  // The old manager's handle turning false does.
  const bf::Handle<GameUIManager> before = GameUIManager::Instance;
  Screen().SkipLevelResult(true);
  EXPECT_EQ(bf::PlayerPrefs::GetInt("currentLevel"), 5);
  EXPECT_EQ(nextLevels, 1);
  for (int frame = 0; frame < 600 && before; ++frame) Frames(1);
  ASSERT_FALSE(before) << "no scene was loaded";
  EXPECT_EQ(SceneName(), "Desert");
  // Lets the new scene start up before its manager and labels are read.
  Frames(2);
  ASSERT_TRUE(GameUIManager::Instance);
  // Level 5 counted from 0 is shown as "Level 6".
  EXPECT_EQ(TextOf(Screen().levelsTextTmp), "Level 6");
}

// The progress stored under "level" before the win, and the scene that the next-level button must
// then load.
struct NextLevelCase {
  int reached;
  const char* scene;
};
void PrintTo(const NextLevelCase& c, std::ostream* out) {
  *out << "level " << c.reached << " reached, " << c.scene << " next";
}

class NextLevelTest : public BattleScreenWorld, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, NextLevelLoadsTheSceneOfTheLevelReached) {
  LoadLevel(1);
  // Written after LoadLevel, so it is this value, and not the level loaded, that picks the next
  // scene.
  bf::PlayerPrefs::SetInt("level", GetParam().reached);
  PlaceAndStart();
  KillEveryEnemy();
  Seconds(3.6f);
  Press("GameUIManager.NextLevel");
  // 0.3 s is inside the half-second delay, so the end screen must still be up.
  Seconds(0.3f);
  EXPECT_TRUE(Shown(Screen().endBG)) << "the load waits half a second";
  EXPECT_TRUE(WaitForScene(GetParam().scene));
}

// Level 2 still has an entry in the catalogue, while 8 lies past its end and leads to the end
// screen.
INSTANTIATE_TEST_SUITE_P(Catalogue, NextLevelTest,
                         ::testing::Values(NextLevelCase{2, "Desert"}, NextLevelCase{8, "End screen"}),
                         [](const auto& info) { return info.param.reached == 8 ? "PastTheEnd" : "InTheCatalogue"; });

TEST_F(GameUIManagerTest, RestartFromThePauseMenuReloadsTheLevelAtFullSpeed) {
  LoadLevel(2);
  PlaceAndStart();
  Press("GameUIManager.Pause");
  const bf::Handle<GameUIManager> before = GameUIManager::Instance;
  // Calls Restart directly, leaving out the confirmation dialog, which has its own test above.
  Screen().Restart();
  // Checked before any frame runs, so the speed must be restored by the call itself and not by the
  // reloaded scene.
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1);
  for (int frame = 0; frame < 600 && before; ++frame) Frames(1);
  ASSERT_FALSE(before) << "the level was not reloaded";
  Frames(2);
  EXPECT_EQ(SceneName(), "Desert");
  ASSERT_TRUE(GameStateManager::Instance);
  // A battle was running before the restart, so false here means the new scene began with fresh
  // state, back in placement.
  EXPECT_FALSE(GameStateManager::Instance->battleStarted);
  EXPECT_EQ(bf::PlayerPrefs::GetInt("currentLevel"), 2);
}

TEST_F(GameUIManagerTest, GivingUpLeavesForTheMenuAtFullSpeed) {
  LoadLevel(0);
  PlaceAndStart();
  Press("GameUIManager.Pause");
  // Skips the question as well, to check that leaving from a pause resets the time scale at once.
  Screen().Load_menu();
  EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1);
  EXPECT_TRUE(WaitForScene("Menu"));
}

TEST_F(GameUIManagerTest, MainMenuLeavesForTheFirstSceneOfTheBuild) {
  LoadLevel(0);
  PlaceAndStart();
  KillEveryPlayer();
  Seconds(2.5f);
  Press("GameUIManager.MainMenu");
  Frames(2);
  // The expected name comes from the build's scene list, so reordering that list does not break
  // the test.
  EXPECT_EQ(SceneName(), bf::SceneManager::SceneNameAt(0));
}

}  // namespace

namespace {

// A level to win, counted from 0, and whether its victory must offer the chest.
struct ChestCase {
  int level;
  bool offered;
};
void PrintTo(const ChestCase& c, std::ostream* out) {
  *out << "level " << c.level << (c.offered ? ", chest offered" : ", no chest");
}

class ChestOfferTest : public BattleScreenWorld, public ::testing::WithParamInterface<ChestCase> {};

// Counted from 1, levels 2 and 5 are the third and sixth victories and offer a chest, while 0 and
// 1 are the first and second and do not.
TEST_P(ChestOfferTest, EveryThirdVictoryOffersTheChest) {
  LoadLevel(GetParam().level);
  PlaceAndStart();
  KillEveryEnemy();
  Seconds(3.6f);
  EXPECT_EQ(Visible("GameUIManager.PresentChest"), GetParam().offered);
  // Without an offer there is no button to press, so the rest applies only to the chest cases.
  if (!GetParam().offered) return;
  Press("GameUIManager.PresentChest");
  Frames(1);
  EXPECT_TRUE(Shown(Screen().chestPanel));
  EXPECT_FALSE(Visible("GameUIManager.PresentChest")) << "one chest per victory";
}

INSTANTIATE_TEST_SUITE_P(Victories, ChestOfferTest,
                         ::testing::Values(ChestCase{0, false}, ChestCase{1, false}, ChestCase{2, true},
                                           ChestCase{5, true}),
                         [](const auto& info) {
                           // Builds names such as "Level2Offers" from letters and digits alone, as
                           // gtest requires, and the level number keeps them unique.
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.offered ? "Offers" : "DoesNotOffer");
                         });

}  // namespace
