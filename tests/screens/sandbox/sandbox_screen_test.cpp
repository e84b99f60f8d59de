// The sandbox screen as a player meets it: fingers on the field drop and paint blocks on the
// chosen kind's own half, the speed buttons set the pace of the battle, the end tells the
// survivors, setups go into slots and come back, and the back key leads to the menu. On the
// phone sizes players hold, with the banner up, no control lies under the banner or over
// another, and the whole field stays in sight beside the panels.
#include <gtest/gtest.h>

#include <ostream>

#include "../../support/screen_size.h"
#include "../../army/sandbox/sandbox_world.h"
#include "../../support/temp_folder.h"
#include "army/character_manager.h"
#include "army/enemy_manager.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/driver_queries.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "screens/sandbox/sandbox_screen.h"
#include "services/sdk/house_ad_view.h"

namespace {

// Plays the sandbox screen headless: fingers and buttons go in, and the checks read the screen's
// phase and texts, the army's counts and setup, and the game clock. Each test loads the sandbox
// first, because the helpers reach through the screen's instance and the main camera, which exist
// once a scene is up. Blocks are then dropped by tap or straight into the army, the battle is
// started by its button, and frames run until the phase the test waits for. The fixtures for
// speeds and layouts build on the first one and add a parameter. Finger routing, screen size and
// time scale are shared by the whole process, so the fixtures restore what they set.
class SandboxScreenTest : public sandbox_test::SandboxWorld {
 protected:
  SandboxScreenTest() {
    // Fingers reach the world as they do in the game: picking colliders through the camera.
    bf::Input::WorldFinger world;
    // The argument order turns round here: the input side gives finger id then point, picking
    // takes point then id.
    world.press = [](int id, bf::Vector2 p) { bf::PhysicsPick(p, id); };
    // The point is optional and is handed on as it comes, empty or not, so the drag code has to
    // deal with a finger that has no position.
    world.move = [](int id, std::optional<bf::Vector2> p) { bf::PhysicsDrag(id, p); };
    world.lift = [](int id) { bf::PhysicsRelease(id); };
    bf::Input::SetWorldFinger(world);
  }
  // The finger routing is static and would outlive the test, so an empty one replaces it before
  // the next test starts.
  ~SandboxScreenTest() override { bf::Input::SetWorldFinger({}); }

  static SandboxScreen& Screen() { return *SandboxScreen::Instance; }
  // Projects a field point at the fixed height of 7.9 through the main camera into screen pixels
  // and drops the depth. The result holds only for the camera as it stands now, so work it out
  // again after a change of scene or view.
  static bf::Vector2 OnScreen(float x, float z) {
    const bf::Vector3 p = bf::Camera::main()->WorldToScreenPoint(bf::Vector3(x, 7.9f, z));
    return bf::Vector2(p.x, p.y);
  }
  // The frame after the tap lets the scene act on it, so a caller can check the army right away.
  void TapField(float x, float z) {
    bf::Input::Tap(OnScreen(x, z));
    Frames(1);
  }
  // Hides the base fixture's helpers behind a frame before the press, so buttons shown by the last
  // step are ready to be found. No frame follows: a caller that checks something settled in the
  // next frame has to step itself. PressButton answers with an empty string on success and with
  // the reason otherwise.
  void Press(const std::string& action, int index = 0) {
    Frames(1);
    ASSERT_EQ(bf::ui::PressButton(action, index), "") << action;
  }
  // Picks a kind with the picker's arrows, as a finger would.
  void Choose(const std::string& kind) {
    // Index 1 is the second visible button of this action. The limit of 40 presses makes a
    // misspelt kind fail at the assertion below instead of looping for ever.
    for (int i = 0; i < 40 && Screen().kind() != kind; ++i) Press("SandboxScreen.ChangeKind", 1);
    ASSERT_EQ(Screen().kind(), kind);
  }
  // One loop at most has work to do for a count the picker offers: the first steps down with
  // button 0 while the count is too high, the second up with button 1 while it is too low. A count
  // that is not on offer is stepped past, and the assertion reports it.
  void ChooseCount(int count) {
    for (int i = 0; i < 10 && Screen().count() > count; ++i) Press("SandboxScreen.ChangeCount", 0);
    for (int i = 0; i < 10 && Screen().count() < count; ++i) Press("SandboxScreen.ChangeCount", 1);
    ASSERT_EQ(Screen().count(), count);
  }
};

// Positive x is the blue half and negative x the orcs' half, and z runs along the line between
// them.
TEST_F(SandboxScreenTest, ATapDropsABlockOfTheChosenKindOnItsOwnHalfOnly) {
  LoadSandbox();
  ChooseCount(10);
  TapField(15, 0);
  EXPECT_EQ(Army().PlayersAlive(), 10);
  ASSERT_EQ(Army().setup().blocks.size(), 1u);
  // The tap travels from field to pixels and back through the camera, so the block's centre is
  // allowed to lie half a unit off.
  EXPECT_NEAR(Army().setup().blocks[0].x, 15, 0.5f);
  EXPECT_EQ(Army().setup().blocks[0].kind, "Swordsman");

  TapField(-20, 0);
  EXPECT_EQ(Army().fielded(), 10) << "a blue kind is not dropped on the orcs' half";
  EXPECT_EQ(Screen().status(), "Swordsman stands on the blue half");

  // A tap on a fielded unit reaches the ground beneath it.
  Choose("Orc Archer");
  TapField(-20, 0);
  // The second tap hits the place where the first block already stands. Two blocks of 10 make 20,
  // so units in the way neither swallow the finger nor forbid the drop.
  TapField(-20, 0);
  EXPECT_EQ(Army().EnemiesAlive(), 20);

  // By the field's edge the block moves in until it is whole on the field.
  ChooseCount(100);
  // A block of 100 centred on z = 38 would reach over the edge, so its centre is moved until
  // centre plus half the width equals maxZ. It still has all its units: 20 + 100 = 120 orcs.
  TapField(-20, 38);
  const SandboxBlock& edge = Army().setup().blocks.back();
  EXPECT_NEAR(edge.z + edge.Width() / 2, Army().rules()->maxZ, 0.01f);
  EXPECT_EQ(Army().EnemiesAlive(), 120);
}

// One finger id is used from touch to lift, which is what ties the single moves together into one
// stroke.
TEST_F(SandboxScreenTest, AFingerDraggedAcrossTheFieldPaintsBlocksAlongItsWay) {
  LoadSandbox();
  ChooseCount(10);  // four across, 4.5 wide at the spacing of 1.5
  const int finger = 7;
  bf::Input::PointerDown(finger, OnScreen(20, -30));
  Frames(1);
  // Thirty moves of 2 units carry the finger from z = -30 to z = 30. A frame runs after each, so
  // the field sees a path and not one long jump.
  for (int step = 1; step <= 30; ++step) {
    bf::Input::PointerMove(finger, OnScreen(20, -30 + 2.0f * step));
    Frames(1);
  }
  bf::Input::PointerUp(finger, OnScreen(20, 30));
  Frames(1);
  const size_t blocks = Army().setup().blocks.size();
  // A stroke of 60 with a block every 6 gives 10 gaps and so up to 11 blocks, counting both ends.
  // The lower limit of 8 leaves room for moves that do not fall exactly on the spacing.
  EXPECT_GE(blocks, 8u) << "60 along the field, a block every 6";
  EXPECT_LE(blocks, 11u);
  // The finger moves towards greater z, so the signed difference checks the order of the blocks as
  // well as their distance. Starting at 1 gives each block a predecessor.
  for (size_t i = 1; i < blocks; ++i)
    EXPECT_GE(Army().setup().blocks[i].z - Army().setup().blocks[i - 1].z, 4.5f) << "blocks do not overlap";
  // This spot lies on the painted stroke, so the extra block also shows that the spacing kept
  // while painting no longer applies.
  TapField(20, 0);
  EXPECT_EQ(Army().setup().blocks.size(), blocks + 1) << "after the lift a tap drops one block again";
}

// One case of the speed test: the button to press and the pace expected from it.
struct Speed {
  // Becomes part of the test's name, so it has to consist of letters and digits.
  const char* name;
  int button;  // its place on the battle panel, left to right
  // Game seconds per real second; 0 stands for a pause.
  float timeScale;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Speed.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Speed& s, std::ostream* out) { *out << s.name; }

class SandboxSpeedTest : public SandboxScreenTest, public ::testing::WithParamInterface<Speed> {};

TEST_P(SandboxSpeedTest, TheSpeedButtonsSetThePaceOfTheBattle) {
  LoadSandbox();
  ASSERT_EQ(Army().Drop(Block("Swordsman", 4, 15, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Warrior", 4, -30, 0)), "");
  // Calls the driver directly because the Press helper asserts success, while here a non-empty
  // error is the wanted answer.
  EXPECT_FALSE(bf::ui::PressButton("SandboxScreen.SetSpeed", 0).empty()) << "no speed before the battle";
  Press("SandboxScreen.StartBattle");
  ASSERT_EQ(Screen().phase(), SandboxScreen::Phase::Battle);
  Press("SandboxScreen.SetSpeed", GetParam().button);
  EXPECT_EQ(bf::Time::timeScale(), GetParam().timeScale);
  // Thirty frames are half a real second, so the game clock should move on by half the time scale:
  // 0 for Pause, 0.125 for Quarter, 2 for Quadruple. The margin of 0.02 is a little more than one
  // frame at normal speed.
  const float before = bf::Time::time();
  Frames(30);
  EXPECT_NEAR(bf::Time::time() - before, 0.5f * GetParam().timeScale, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SandboxSpeedTest,
                         ::testing::Values(Speed{"Pause", 0, 0}, Speed{"Quarter", 1, 0.25f}, Speed{"Half", 2, 0.5f},
                                           Speed{"Normal", 3, 1}, Speed{"Double", 4, 2}, Speed{"Quadruple", 5, 4}),
                         [](const ::testing::TestParamInfo<Speed>& info) { return std::string(info.param.name); });

// Eight knights against a single orc make the winner certain, but not the losses. The expected
// text therefore takes the number of survivors from the army.
TEST_F(SandboxScreenTest, TheEndTellsTheSurvivorsAndLeadsBackToTheMenu) {
  LoadSandbox();
  ASSERT_EQ(Army().Drop(Block("Knight", 8, 2, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Warrior", 1, -4, 0)), "");
  Press("SandboxScreen.StartBattle");
  Press("SandboxScreen.SetSpeed", 5);
  // At most 3600 frames, one real minute and four minutes of battle at the fourfold speed chosen
  // above. A battle that never ends then fails at the assertion below.
  for (int frame = 0; frame < 60 * 60 && Screen().phase() != SandboxScreen::Phase::End; ++frame) Frames(1);
  ASSERT_EQ(Screen().phase(), SandboxScreen::Phase::End);
  EXPECT_EQ(bf::Time::timeScale(), 1) << "the end is shown at normal speed";
  EXPECT_EQ(Screen().resultText->text, "BLUE WINS");
  EXPECT_EQ(Screen().survivorsText->text,
            "Blue survivors: " + std::to_string(Army().PlayersAlive()) + " Knight\nOrc survivors: none");

  Press("SandboxScreen.MainMenu");
  Frames(1);
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SandboxScreenTest, AgainFightsTheSameSetupAnew) {
  LoadSandbox();
  ASSERT_EQ(Army().Drop(Block("Knight", 8, 2, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Warrior", 1, -4, 0)), "");
  // The text form is taken before the fight, so that comparing two strings later covers the whole
  // setup, not just the number of blocks.
  const std::string setup = sandbox_setup::ToText(Army().setup());
  Press("SandboxScreen.StartBattle");
  for (int frame = 0; frame < 60 * 60 && Screen().phase() != SandboxScreen::Phase::End; ++frame) Frames(1);
  Press("SandboxScreen.Again");
  Frames(2);
  // Checked before Screen() is used again, since that helper dereferences the instance without
  // asking.
  ASSERT_TRUE(SandboxScreen::Instance);
  EXPECT_EQ(Screen().phase(), SandboxScreen::Phase::Setup);
  EXPECT_EQ(sandbox_setup::ToText(Army().setup()), setup);
  // The full 8 and 1 are back, so the units come from the setup and not from whoever survived the
  // battle.
  EXPECT_EQ(Army().PlayersAlive(), 8);
  EXPECT_EQ(Army().EnemiesAlive(), 1);
}

TEST_F(SandboxScreenTest, ASavedSlotComesBackAfterTheFieldIsCleared) {
  // This test swaps the in-memory store for one in a folder of its own. The store is closed again
  // at the end, before the folder object goes out of scope, and a memory store is opened in its
  // place for the teardown.
  const bftest::TempFolder data("bf_sandbox_slots");
  bf::PlayerPrefs::Close();
  bf::PlayerPrefs::Open(data.path());
  LoadSandbox();
  ASSERT_EQ(Army().Drop(Block("Cannon", 3, 20, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Shaman", 5, -20, 0)), "");
  // One press leads from the starting slot to Slot 2, so saving and loading are tried on a slot
  // other than the default.
  Press("SandboxScreen.ChangeSlot");
  EXPECT_EQ(Screen().slotName(), "Slot 2");
  Press("SandboxScreen.SaveSetup");
  EXPECT_EQ(Screen().status(), "Saved in Slot 2");
  Press("SandboxScreen.ClearField");
  Frames(1);
  EXPECT_EQ(Army().fielded(), 0);
  // The roster is checked besides the army's own count, because the two are separate records of
  // who stands on the field.
  EXPECT_EQ(Roster().players.size(), 0u);
  Press("SandboxScreen.LoadSetup");
  EXPECT_EQ(Screen().status(), "Loaded Slot 2");
  EXPECT_EQ(Army().PlayersAlive(), 3);
  EXPECT_EQ(Army().EnemiesAlive(), 5);
  // Moves on to the third slot, which nothing has written to. The message names it by its key,
  // slot-3, not by its label.
  Press("SandboxScreen.ChangeSlot");
  Press("SandboxScreen.LoadSetup");
  EXPECT_EQ(Screen().status(), "no setup saved as \"slot-3\"");
  EXPECT_EQ(Army().fielded(), 8) << "a failed load keeps the field as it was";
  bf::PlayerPrefs::Close();
  bf::PlayerPrefs::OpenInMemory();
}

// Three presses go once round the battlefields: Forest, Snowfield, and Desert again.
TEST_F(SandboxScreenTest, TheBattlefieldButtonMovesTheBlocksOntoTheNextBattleScenesGround) {
  LoadSandbox();
  ASSERT_EQ(Army().Drop(Block("Knight", 6, 10, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Warrior", 4, -10, 0)), "");
  Press("SandboxScreen.ChangeBattlefield");
  Frames(1);
  EXPECT_EQ(Army().setup().battlefield, "Forest");
  EXPECT_EQ(Screen().battlefieldText->text, "Forest");
  EXPECT_EQ(Army().PlayersAlive(), 6);
  EXPECT_EQ(Army().EnemiesAlive(), 4);
  EXPECT_EQ(Army().setup().blocks.size(), 2u);
  ChooseCount(10);
  TapField(20, 0);
  // Six knights and ten new swordsmen make 16. The tap is projected through the camera of the new
  // battlefield and has to hit that ground's collider.
  EXPECT_EQ(Army().PlayersAlive(), 16) << "the new ground takes fingers as the old one did";
  Press("SandboxScreen.ChangeBattlefield");
  EXPECT_EQ(Army().setup().battlefield, "Snowfield");
  Press("SandboxScreen.ChangeBattlefield");
  EXPECT_EQ(Army().setup().battlefield, "Desert") << "after the last battle scene comes the first again";
}

TEST_F(SandboxScreenTest, TheBackKeyLeadsToTheMenuFromTheBattle) {
  LoadSandbox();
  ASSERT_EQ(Army().Drop(Block("Swordsman", 4, 15, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Warrior", 4, -30, 0)), "");
  Press("SandboxScreen.StartBattle");
  // Double speed is set on purpose: the final check for a time scale of 1 would prove nothing if
  // the battle had run at 1 already.
  Press("SandboxScreen.SetSpeed", 4);
  bf::Input::KeyDown(bf::KeyCode::Back);
  // A frame between key down and key up lets the screen see the key held.
  Frames(1);
  bf::Input::KeyUp(bf::KeyCode::Back);
  Frames(1);
  EXPECT_EQ(bf::SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(bf::Time::timeScale(), 1) << "the menu runs at normal speed";
}

// ---------------------------------------------------------------- layout beside the banner

using bftest::ScreenSize;

class SandboxLayoutTest : public SandboxScreenTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // Base constructors run first, so this size replaces whatever they chose, and it is in force
  // before any scene is loaded and laid out.
  SandboxLayoutTest() { bf::Screen::SetSize(GetParam().width, GetParam().height); }
  ~SandboxLayoutTest() override { bf::Screen::SetSize(1920, 1080); }

  // Has to run before the two Expect helpers, because it fills in the banner area they compare
  // with. The frames and the refresh come first so that the strip is measured after layout.
  void LoadWithBanner() {
    LoadSandbox();
    sdk::BannerView* banner = sdk::BannerView::Create(sdk::BannerPosition::BottomCenter);
    Frames(2);
    bf::UiSystem::Get().Refresh();
    ad = banner->StripArea();
    // A strip without height would let the banner checks pass without testing anything.
    ASSERT_GT(ad.height, 0);
  }
  // Two rectangles are apart when a gap separates them on at least one axis. Half a pixel of
  // overlap is forgiven for rounding: with a ending at 100, b may start at 99.6 (100 <= 100.1) but
  // not at 99 (100 > 99.5).
  static bool Apart(const bf::Rect& a, const bf::Rect& b) {
    return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
           b.y + b.height <= a.y + 0.5f;
  }
  static bf::Rect RectOf(const char* path) {
    bf::GameObject* o = bf::SceneManager::GetActiveScene().FindPath(path);
    // A wrong path is recorded as a failure and an empty rectangle is returned, so the test goes
    // on to its other checks instead of crashing on a null object.
    EXPECT_NE(o, nullptr) << path;
    return o ? bf::RectTransform::Of(*o).screenRect() : bf::Rect{};
  }
  // Looks only at the buttons visible now, so it is called anew in each phase. The trace adds the
  // phase to every failure message.
  void ExpectButtonsClear(const std::string& when) {
    SCOPED_TRACE(when);
    Frames(1);
    bf::UiSystem::Get().Refresh();
    const auto buttons = bf::ui::VisibleButtons();
    ASSERT_FALSE(buttons.empty());
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    for (size_t i = 0; i < buttons.size(); ++i) {
      const bf::Rect& r = buttons[i].rect;
      EXPECT_TRUE(Apart(r, ad)) << buttons[i].path << " lies under the banner";
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h) << buttons[i].path << " is off the screen";
      // Starting at i + 1 compares each pair once and never a button with itself.
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_TRUE(Apart(r, buttons[j].rect)) << buttons[i].path << " overlaps " << buttons[j].path;
    }
  }
  // Every corner of the field on the screen, above the banner and clear of the panels.
  void ExpectFieldInSight(const char* panel) {
    const SandboxRules& rules = *Army().rules();
    const bf::Rect top = RectOf("Canvas/Safe Area/Top Bar"), bottom = RectOf(panel);
    for (float x : {rules.minX, rules.maxX})
      for (float z : {rules.minZ, rules.maxZ}) {
        const bf::Vector2 p = OnScreen(x, z);
        const std::string corner = "field corner " + std::to_string(x) + "," + std::to_string(z);
        // Screen y grows upwards here: the banner sits at the bottom, so a corner is clear of it
        // when it lies at or above the strip's y plus its height.
        EXPECT_TRUE(p.x >= 0 && p.x <= GetParam().width && p.y >= ad.y + ad.height && p.y <= GetParam().height)
            << corner << " at " << p.x << "," << p.y;
        EXPECT_FALSE(top.Contains(p)) << corner << " lies under the top bar";
        EXPECT_FALSE(bottom.Contains(p)) << corner << " lies under " << panel;
      }
  }

  // The banner's strip in screen pixels, empty until LoadWithBanner has run.
  bf::Rect ad;
};

// Walks one battle through its three phases and measures in each, since each brings its own
// controls. The blocks are dropped after the setup checks, and the fourfold speed is set after the
// battle checks.
TEST_P(SandboxLayoutTest, ControlsKeepClearOfTheBannerAndTheFieldStaysInSight) {
  LoadWithBanner();
  ExpectButtonsClear("setup");
  ExpectFieldInSight("Canvas/Safe Area/Setup Panel");
  ASSERT_EQ(Army().Drop(Block("Knight", 8, 2, 0)), "");
  ASSERT_EQ(Army().Drop(Block("Orc Warrior", 1, -4, 0)), "");
  Press("SandboxScreen.StartBattle");
  ExpectButtonsClear("battle");
  ExpectFieldInSight("Canvas/Safe Area/Battle Panel");
  Press("SandboxScreen.SetSpeed", 5);
  for (int frame = 0; frame < 60 * 60 && Screen().phase() != SandboxScreen::Phase::End; ++frame) Frames(1);
  ASSERT_EQ(Screen().phase(), SandboxScreen::Phase::End);
  ExpectButtonsClear("end");
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, SandboxLayoutTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           // Gives names such as 1080x1920, which keep to the letters and digits
                           // GoogleTest accepts.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
