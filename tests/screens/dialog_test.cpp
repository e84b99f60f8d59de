// The two dialogs as every screen places them: texts shown, each button's callback run once
// while the panel is still up, the panel hidden afterwards, and what the driver reports.
#include "screens/dialog.h"

#include <gtest/gtest.h>

#include "../support/test_name.h"
#include "app/driver/driver.h"
#include "platform/assets/prefab.h"
#include "menu_world.h"
#include "app/driver/dialog_state_field.h"
#include "screens/message_dialog.h"

namespace {

// Loads a scene holding just the two dialog prefabs, so no other screen takes part in what is
// visible or reported.
class DialogTest : public menu_test::MenuWorld {
 protected:
  void SetUp() override {
    PublishDialogsToDriver();  // another suite in this binary may have replaced the source
    WriteFile("scenes/Dialog Test.json",
              R"({"objects": [{"prefab": "Dialogs/Dialog", "name": "Dialog"},
                              {"prefab": "Dialogs/Message Dialog", "name": "Message Dialog"}]})");
    Load("Dialog Test");
    // Confirm and Notice dereference these instances unchecked, so a missing dialog has to end the
    // set-up here.
    ASSERT_TRUE(Dialog::Instance);
    ASSERT_TRUE(MessageDialog::Instance);
  }
  static Dialog& Confirm() { return *Dialog::Instance; }
  static MessageDialog& Notice() { return *MessageDialog::Instance; }
};

TEST_F(DialogTest, RestsHiddenUntilShown) {
  EXPECT_FALSE(Confirm().IsShowing());
  EXPECT_FALSE(Notice().IsShowing());
  EXPECT_EQ(VisibleCount("Dialog.Yes"), 0);
  // With neither dialog up, the driver reports a null entry, and tests below use that to tell that
  // a dialog has closed.
  EXPECT_TRUE(bf::driver::CurrentState()["dialog"].is_null());
}

// One button to press, with how many times each of the two callbacks must have run afterwards.
struct PressCase {
  const char* action;
  int expectYes, expectNo;
};
// gtest finds this by argument type and prints the action in a failure message in place of the
// struct's raw bytes.
void PrintTo(const PressCase& c, std::ostream* out) { *out << c.action; }

class DialogPressTest : public DialogTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DialogPressTest, RunsOnlyTheChosenCallbackOnceAndHides) {
  int yes = 0, no = 0;
  // Starts false and is set only inside the callbacks, so it ends true only if one ran while the
  // dialog was still showing.
  bool shownDuringCallback = false;
  Confirm().ShowDialog("RESTART", "Are you sure you want to restart the game?",
                       [&] { ++yes; shownDuringCallback = Confirm().IsShowing(); },
                       [&] { ++no; shownDuringCallback = Confirm().IsShowing(); });
  Frames(1);
  const auto state = bf::driver::CurrentState()["dialog"];
  EXPECT_EQ(state["title"], "RESTART");
  EXPECT_EQ(state["message"], "Are you sure you want to restart the game?");

  Press(GetParam().action);
  EXPECT_EQ(yes, GetParam().expectYes);
  EXPECT_EQ(no, GetParam().expectNo);
  EXPECT_TRUE(shownDuringCallback);
  EXPECT_FALSE(Confirm().IsShowing());
  EXPECT_EQ(VisibleCount(GetParam().action), 0);
  EXPECT_TRUE(bf::driver::CurrentState()["dialog"].is_null());
}

// Each button expects 1 for its own callback and 0 for the other. The action contains a dot, which
// gtest does not accept in a test name, hence the conversion.
INSTANTIATE_TEST_SUITE_P(Buttons, DialogPressTest,
                         ::testing::Values(PressCase{"Dialog.Yes", 1, 0}, PressCase{"Dialog.No", 0, 1}),
                         [](const auto& info) { return bftest::TestName(info.param.action); });

TEST_F(DialogTest, AnEmptyCallbackOnlyCloses) {
  // Both callbacks are null, so the press has nothing to run and must still hide the panel.
  Confirm().ShowDialog("GIVE UP?", "Are you sure you want to return to main menu?", nullptr, nullptr);
  Frames(1);
  Press("Dialog.No");
  EXPECT_FALSE(Confirm().IsShowing());
}

TEST_F(DialogTest, ShowingAgainReplacesTheCallbacks) {
  int first = 0, second = 0;
  // Both calls come before any frame runs, so the single press meets only the second set of texts
  // and callbacks: first stays 0 and second becomes 1.
  Confirm().ShowDialog("A", "first", [&] { ++first; }, nullptr);
  Confirm().ShowDialog("B", "second", [&] { ++second; }, nullptr);
  Frames(1);
  EXPECT_EQ(Confirm().title(), "B");
  Press("Dialog.Yes");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(DialogTest, AYesThatShowsTheDialogAgainEndsHidden) {
  int again = 0;
  // The callback runs before the panel is hidden, so the hide that follows also takes down "B",
  // shown from inside it. Nobody can then press its Yes, and again stays 0.
  Confirm().ShowDialog("A", "first", [&] { Confirm().ShowDialog("B", "second", [&] { ++again; }, nullptr); }, nullptr);
  Frames(1);
  Press("Dialog.Yes");
  EXPECT_FALSE(Confirm().IsShowing());
  EXPECT_EQ(again, 0);
}

TEST_F(DialogTest, NoticeShownTwiceIsOnePanelThatOneOkHides) {
  int ok = 0;
  // Both calls raise the same counter, so a value of 1 after one press shows that the callbacks
  // did not pile up.
  Notice().ShowDialog("No Ads", "Ads are not available at the moment.", [&] { ++ok; });
  Notice().ShowDialog("No Ads", "Ads are not available at the moment.", [&] { ++ok; });
  Frames(1);
  EXPECT_EQ(VisibleCount("MessageDialog.Ok"), 1);
  EXPECT_EQ(bf::driver::CurrentState()["dialog"]["title"], "No Ads");
  Press("MessageDialog.Ok");
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(Notice().IsShowing());
  EXPECT_TRUE(bf::driver::CurrentState()["dialog"].is_null());
}

TEST_F(DialogTest, ASecondDialogInTheSceneLeavesTheFirstRegistered) {
  // The address is taken before the second dialog exists, to compare with the registered instance
  // afterwards.
  Dialog* first = Dialog::Instance.get();
  bf::PrefabRef ref{"Dialogs/Dialog", bf::AssetDatabase::Get().FindPrefab("Dialogs/Dialog")};
  ASSERT_TRUE(ref.prefab);
  bf::Instantiate(ref, bf::Vector3(0, 0, 0), bf::Quaternion(1, 0, 0, 0));
  // The frame lets the new dialog start up, which is when it could have taken over the
  // registration.
  Frames(1);
  EXPECT_EQ(Dialog::Instance.get(), first);
}

}  // namespace
