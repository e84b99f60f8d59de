// The back key on the real battle and menu scenes, pressed as the phone delivers it: what lies on
// top closes first, and with nothing open each screen offers its own way out.
#include "screens/back_key_handler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>

#include "battle_screen_world.h"
#include "menu_world.h"
#include "platform/input/input.h"
#include "screens/dialog.h"
#include "screens/menu.h"
#include "screens/message_dialog.h"
#include "services/kiv_event_manager.h"
#include "services/privacy_policy_base.h"

namespace {

// The key held for one frame, as a press reaches the game.
template <class World>
void PressKey(World& world, bf::KeyCode key = bf::KeyCode::Back) {
  // The first frame runs with the key down, so the game sees the press. The second runs after the
  // release, so a following PressKey counts as a new press and not as the same key still held.
  bf::Input::KeyDown(key);
  world.Frames(1);
  bf::Input::KeyUp(key);
  world.Frames(1);
}

// A scene without the dialog has no Instance, and that counts as not showing.
bool DialogShowing() { return Dialog::Instance && Dialog::Instance->IsShowing(); }
bool NoticeShowing() { return MessageDialog::Instance && MessageDialog::Instance->IsShowing(); }

// ---------------------------------------------------------------- battle screen

class BackKeyBattleTest;

// One situation on the battle screen: arrange brings it about, pressAndCheck presses the key and
// looks at the result. The functions take the fixture by reference, so declaring the class ahead
// is enough here.
struct BattleCase {
  const char* name;
  std::function<void(BackKeyBattleTest&)> arrange;
  std::function<void(BackKeyBattleTest&)> pressAndCheck;
};
// Prints the case by name in GoogleTest's messages.
void PrintTo(const BattleCase& c, std::ostream* out) { *out << c.name; }

// The cases are plain lambdas and not members, so the fixture names again as public the helpers
// they call. A new case that needs another helper of the base needs another using line here.
class BackKeyBattleTest : public screens_test::BattleScreenWorld, public ::testing::WithParamInterface<BattleCase> {
 public:
  using BattleScreenWorld::Frames;
  using BattleScreenWorld::KillEveryEnemy;
  using BattleScreenWorld::KillEveryPlayer;
  using BattleScreenWorld::LoadLevel;
  using BattleScreenWorld::PlaceAndStart;
  using BattleScreenWorld::Press;
  using BattleScreenWorld::Screen;
  using BattleScreenWorld::SceneName;
  using BattleScreenWorld::Seconds;
  using BattleScreenWorld::Shown;
  using BattleScreenWorld::Visible;
  using BattleScreenWorld::WaitForScene;
  void Back() { PressKey(*this); }
  // The end panel of a won battle has grown in.
  void Win() {
    // The victory is declared one second after the last kill and its panel comes two seconds
    // later, so 3.6 seconds cover both with a little over. A failed ASSERT here leaves only Win
    // and not the arrange step that called it; the test body looks for that afterwards.
    PlaceAndStart();
    KillEveryEnemy();
    Seconds(3.6f);
    ASSERT_TRUE(Shown(Screen().endPanelVictory));
  }
  // Lets the scene change that a press asked for happen; whether the battle scene is gone.
  bool LeftTheBattle() {
    // Stops at the first frame in another scene and gives up after 120, so a press that does
    // nothing fails the test instead of hanging it.
    for (int frame = 0; frame < 120 && SceneName() == "Desert"; ++frame) Frames(1);
    return SceneName() != "Desert";
  }
};

const BattleCase kBattleCases[] = {
    {"ANoticeIsAnsweredOkAndNothingElse",
     [](BackKeyBattleTest& t) {
       t.LoadLevel(0);
       t.Press("GameUIManager.StartBattle");  // nothing placed: the "No Units" notice
       ASSERT_TRUE(NoticeShowing());
     },
     [](BackKeyBattleTest& t) {
       t.Back();
       EXPECT_FALSE(NoticeShowing());
       EXPECT_FALSE(DialogShowing()) << "one press closes the notice, it does not also ask to give up";
       EXPECT_TRUE(t.Shown(t.Screen().troopPlacementUI));
     }},
    {"PlacementAsksToGiveUpAndYesLeavesForTheMenu",
     [](BackKeyBattleTest& t) { t.LoadLevel(0); },
     [](BackKeyBattleTest& t) {
       // With nothing open, the key only asks. The battle is left when the question is answered
       // with Yes.
       t.Back();
       ASSERT_TRUE(DialogShowing());
       EXPECT_EQ(Dialog::Instance->title(), "GIVE UP?");
       EXPECT_EQ(Dialog::Instance->message(), "Are you sure you want to return to main menu?");
       t.Press("Dialog.Yes");
       EXPECT_TRUE(t.WaitForScene("Menu"));
     }},
    {"TheGiveUpQuestionIsAnsweredNo",
     [](BackKeyBattleTest& t) { t.LoadLevel(0); },
     [](BackKeyBattleTest& t) {
       t.Back();
       ASSERT_TRUE(DialogShowing());
       // The second press lands on the question itself and counts as No.
       t.Back();
       EXPECT_FALSE(DialogShowing());
       // A scene change may take some frames to happen, so the case waits a second before it
       // claims that the battle scene stayed.
       t.Seconds(1);
       EXPECT_EQ(t.SceneName(), "Desert");
       EXPECT_TRUE(t.Visible("GameUIManager.StartBattle"));
     }},
    {"TheBattlePausesAndTheNextPressResumes",
     [](BackKeyBattleTest& t) { t.LoadLevel(0); t.PlaceAndStart(); },
     [](BackKeyBattleTest& t) {
       // The first press stops the clock and swaps the pause button for the menu; the second
       // undoes both. Time scale and panels are checked together, since one could change without
       // the other.
       t.Back();
       EXPECT_FLOAT_EQ(bf::Time::timeScale(), 0);
       EXPECT_TRUE(t.Shown(t.Screen().pauseMenu));
       EXPECT_FALSE(t.Shown(t.Screen().pauseButton));
       EXPECT_FALSE(DialogShowing());
       t.Back();
       EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1);
       EXPECT_FALSE(t.Shown(t.Screen().pauseMenu));
       EXPECT_TRUE(t.Shown(t.Screen().pauseButton));
     }},
    {"AQuestionOverThePauseMenuClosesAloneAndTheGameStaysPaused",
     [](BackKeyBattleTest& t) {
       t.LoadLevel(0);
       t.PlaceAndStart();
       t.Press("GameUIManager.Pause");
       t.Press("GameUIManager.Show_Mainmenu_Confirmation");
       ASSERT_TRUE(DialogShowing());
     },
     [](BackKeyBattleTest& t) {
       // Two layers are open, the question over the pause menu. The press may take off only the
       // upper one, so the menu still shows and the clock still stands at 0.
       t.Back();
       EXPECT_FALSE(DialogShowing());
       EXPECT_TRUE(t.Shown(t.Screen().pauseMenu));
       EXPECT_FLOAT_EQ(bf::Time::timeScale(), 0);
     }},
    {"TheMomentsBeforeTheEndPanelIgnoreTheKey",
     [](BackKeyBattleTest& t) {
       t.LoadLevel(0);
       t.PlaceAndStart();
       t.KillEveryEnemy();
       // The moment has to fall between the victory at about one second and the panel at about
       // three. The ASSERT below makes sure that the first of these has passed.
       t.Seconds(1.5f);  // the victory has been declared; its panel comes two seconds later
       ASSERT_TRUE(GameStateManager::Instance->battleOver);
     },
     [](BackKeyBattleTest& t) {
       t.Back();
       EXPECT_FLOAT_EQ(bf::Time::timeScale(), 1) << "a battle that is over does not pause";
       EXPECT_FALSE(t.Shown(t.Screen().pauseMenu));
       EXPECT_FALSE(DialogShowing());
       // 1.5 + 2 = 3.5 seconds after the last kill, past the three the panel needs, so the ignored
       // press has not held it up.
       t.Seconds(2);
       EXPECT_TRUE(t.Shown(t.Screen().endPanelVictory));
     }},
    {"TheVictoryPanelLeavesForTheMenu",
     [](BackKeyBattleTest& t) { t.LoadLevel(0); t.Win(); },
     [](BackKeyBattleTest& t) {
       // Unlike during placement, no question comes first: the battle is decided and one press
       // leaves.
       t.Back();
       EXPECT_TRUE(t.LeftTheBattle());
     }},
    {"TheDefeatPanelLeavesForTheMenu",
     [](BackKeyBattleTest& t) {
       t.LoadLevel(0);
       t.PlaceAndStart();
       t.KillEveryPlayer();
       // Long enough for the defeat panel to show, which the ASSERT below confirms before the key
       // is pressed.
       t.Seconds(2.6f);
       ASSERT_TRUE(t.Shown(t.Screen().endPanelDefeat));
     },
     [](BackKeyBattleTest& t) {
       t.Back();
       EXPECT_TRUE(t.LeftTheBattle());
     }},
    {"AChestNotOpenedYetClosesAndStaysOnOffer",
     [](BackKeyBattleTest& t) {
       t.LoadLevel(2);  // the third victory offers a chest
       t.Win();
       t.Press("GameUIManager.PresentChest");
       ASSERT_TRUE(t.Shown(t.Screen().chestPanel));
     },
     [](BackKeyBattleTest& t) {
       // Closing the chest is the whole press. If the same press also reached the victory panel
       // underneath, the scene would change.
       t.Back();
       EXPECT_FALSE(t.Shown(t.Screen().chestPanel));
       EXPECT_EQ(t.SceneName(), "Desert") << "the chest closes; the victory panel stays";
       EXPECT_TRUE(t.Visible("GameUIManager.PresentChest")) << "backing out of the chest keeps its hero on offer";
     }},
    {"AnOpenedChestClosesAndIsSpent",
     [](BackKeyBattleTest& t) {
       t.LoadLevel(2);
       t.Win();
       t.Press("GameUIManager.PresentChest");
       // This is the one step that differs from the case before, and it decides whether the offer
       // is still there after the chest closes.
       t.Press("ChestManager.OpenChest");
     },
     [](BackKeyBattleTest& t) {
       t.Back();
       EXPECT_FALSE(t.Shown(t.Screen().chestPanel));
       EXPECT_EQ(t.SceneName(), "Desert");
       // The chest button is gone while MAIN MENU still shows, so the offer was used up and the
       // victory panel itself is still there.
       EXPECT_FALSE(t.Visible("GameUIManager.PresentChest"));
       EXPECT_TRUE(t.Visible("GameUIManager.MainMenu"));
     }},
};

TEST_P(BackKeyBattleTest, Press) {
  // An ASSERT that fails inside arrange returns from that lambda only. Without the check after it,
  // the key would be pressed in a situation that was never reached, and the failures that followed
  // would mislead.
  GetParam().arrange(*this);
  if (HasFatalFailure()) return;
  GetParam().pressAndCheck(*this);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyBattleTest, ::testing::ValuesIn(kBattleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons beside the key: the placement screen's MENU asks the give-up question, and the
// victory panel's MAIN MENU leaves as the defeat panel's does.
class MenuButtonsTest : public screens_test::BattleScreenWorld {};

// The same question as the back key asks during placement, reached here through the button.
TEST_F(MenuButtonsTest, PlacementsMenuButtonAsksToGiveUp) {
  LoadLevel(0);
  Press("GameUIManager.Show_Mainmenu_Confirmation");
  ASSERT_TRUE(DialogShowing());
  EXPECT_EQ(Dialog::Instance->title(), "GIVE UP?");
  // The question must be gone before the battle is started behind it.
  Press("Dialog.No");
  PlaceAndStart();
  Frames(1);
  EXPECT_FALSE(Visible("GameUIManager.Show_Mainmenu_Confirmation")) << "the battle has the pause menu instead";
}

TEST_F(MenuButtonsTest, TheVictoryPanelLeavesForTheMenu) {
  LoadLevel(0);
  // Checked during placement, so the later press can only reach the button the victory brings.
  EXPECT_FALSE(Visible("GameUIManager.MainMenu"));
  PlaceAndStart();
  KillEveryEnemy();
  Seconds(3.6f);
  Press("GameUIManager.MainMenu");
  // The same bounded wait as in LeftTheBattle, which belongs to the other fixture.
  for (int frame = 0; frame < 120 && SceneName() == "Desert"; ++frame) Frames(1);
  EXPECT_NE(SceneName(), "Desert");
}

// ---------------------------------------------------------------- main menu

class BackKeyMenuTest;

// The menu's counterpart of BattleCase, run in the same two steps.
struct MenuCase {
  const char* name;
  std::function<void(BackKeyMenuTest&)> arrange;
  std::function<void(BackKeyMenuTest&)> pressAndCheck;
};
void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

// Opens the base's helpers to the lambdas below, as the battle fixture does. The engine is among
// them because the quit cases read quitRequested from it.
class BackKeyMenuTest : public menu_test::MenuWorld, public ::testing::WithParamInterface<MenuCase> {
 public:
  using MenuWorld::engine;
  using MenuWorld::Frames;
  using MenuWorld::Load;
  using MenuWorld::Press;
  using MenuWorld::ActiveScene;
  using MenuWorld::Seconds;
  using MenuWorld::WriteFile;
  // Takes a key so that a case can press Escape in place of the phone's Back.
  void Back(bf::KeyCode key = bf::KeyCode::Back) { PressKey(*this, key); }
  // The menu as a run that came through the splash has it: the services' hub is there, so the
  // privacy button opens its dialog.
  void LoadMenuWithServices() {
    // Reads the game's own Menu.json, so the case follows the real menu as it changes. If the file
    // can't be opened, the parse throws and the test fails there.
    std::ifstream in(std::string(BF_SOURCE_ASSETS_DIR) + "/scenes/Menu.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    // The hub goes in front of the menu's own objects. The result is saved under another name,
    // which leaves the plain Menu scene as it is for the other cases.
    scene["objects"].insert(scene["objects"].begin(),
                            nlohmann::json::parse(R"({"name": "Services", "components": [{"type": "KivEventManager"}]})"));
    WriteFile("scenes/Menu With Services.json", scene.dump());
    Load("Menu With Services");
  }
  static bool PrivacyOpen() {
    // Goes by the panel and not by the component, which can exist while its dialog is closed. A
    // component with no panel set is passed over.
    for (MenuPrivacyPolicy* p : bf::Engine::current().FindObjectsOfType<MenuPrivacyPolicy>())
      if (p->PolicyPanel && p->PolicyPanel->activeInHierarchy()) return true;
    return false;
  }
};

const MenuCase kMenuCases[] = {
    {"NothingOpenAsksToLeaveAndYesQuits",
     [](BackKeyMenuTest& t) { t.Load("Menu"); },
     [](BackKeyMenuTest& t) {
       t.Back(bf::KeyCode::Escape);  // a desktop's back key
       ASSERT_TRUE(DialogShowing());
       EXPECT_EQ(Dialog::Instance->title(), "QUIT?");
       EXPECT_EQ(Dialog::Instance->message(), "Do you want to leave the game?");
       // Asking must not quit yet; only the Yes below may request it.
       EXPECT_FALSE(t.engine.quitRequested());
       t.Press("Dialog.Yes");
       EXPECT_TRUE(t.engine.quitRequested());
     }},
    {"TheLeaveQuestionIsAnsweredNo",
     [](BackKeyMenuTest& t) { t.Load("Menu"); },
     [](BackKeyMenuTest& t) {
       t.Back();
       ASSERT_TRUE(DialogShowing());
       // As on the battle screen, a second press answers the question with No, so pressing twice
       // never quits.
       t.Back();
       EXPECT_FALSE(DialogShowing());
       EXPECT_FALSE(t.engine.quitRequested());
     }},
    {"TheShopSlidesOutFirst",
     [](BackKeyMenuTest& t) {
       t.Load("Menu");
       t.Press("Menu.ToggleShopPanel");
       t.Seconds(0.5f);
       ASSERT_TRUE(Menu::Instance->shopOpen());
     },
     [](BackKeyMenuTest& t) {
       // The shop takes the first press whole, and only the second reaches the question about
       // leaving.
       t.Back();
       EXPECT_FALSE(Menu::Instance->shopOpen());
       EXPECT_FALSE(DialogShowing()) << "closing the shop is the whole press";
       t.Back();
       EXPECT_TRUE(DialogShowing()) << "the next press asks to leave";
     }},
    {"ANoticeIsAnsweredOk",
     [](BackKeyMenuTest& t) {
       t.Load("Menu");
       t.Press("Menu.AddCoins");  // no ad service: "No Ads"
       ASSERT_TRUE(NoticeShowing());
     },
     [](BackKeyMenuTest& t) {
       t.Back();
       EXPECT_FALSE(NoticeShowing());
       EXPECT_FALSE(DialogShowing());
     }},
    {"ThePrivacyDialogClosesUnsaved",
     [](BackKeyMenuTest& t) {
       // Consent is stored as given before the menu loads. The toggle then changes it in the open
       // dialog only, so a 1 read back after the press shows that the change was dropped.
       bf::PlayerPrefs::SetInt("HAS_CONSENT", 1);
       t.LoadMenuWithServices();
       t.Press("Menu.ShowPrivacyPolicy");
       ASSERT_TRUE(t.PrivacyOpen());
       t.Press("MenuPrivacyPolicy.ToggleConsent");
     },
     [](BackKeyMenuTest& t) {
       t.Back();
       EXPECT_FALSE(t.PrivacyOpen());
       // The default of -1 keeps a deleted entry apart from a stored 0; either would fail.
       EXPECT_EQ(bf::PlayerPrefs::GetInt("HAS_CONSENT", -1), 1) << "backing out saves nothing";
       EXPECT_FALSE(DialogShowing());
     }},
    {"TheEndOfTheGameGoesBackToTheMenu",
     [](BackKeyMenuTest& t) {
       // A scene with just the two components, enough to see the key handled by a screen that has
       // no menu and no dialog.
       t.WriteFile("scenes/Back Test.json", R"({"objects": [{"name": "Screen", "components": [
           {"type": "BackToMenu"}, {"type": "BackKeyHandler"}]}]})");
       t.Load("Back Test");
     },
     [](BackKeyMenuTest& t) {
       t.Back();
       EXPECT_EQ(t.ActiveScene(), "Kiv_SplashScreen") << "the first scene of the build leads on to the menu";
     }},
};

TEST_P(BackKeyMenuTest, Press) {
  // Stops after a failed arrange for the same reason as the battle test.
  GetParam().arrange(*this);
  if (HasFatalFailure()) return;
  GetParam().pressAndCheck(*this);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyMenuTest, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
