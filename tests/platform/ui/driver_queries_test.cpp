// The driver's view of the screen: which buttons a finger could press, in screen order, and
// pressing them through the pointer path.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/driver_queries.h"
#include "ui_fixture.h"

namespace {

using bftest::Anchors;

// Buttons are made with a named action on their click listener, the name by which the driver
// queries report and press them. Each test lays out a canvas, then checks what VisibleButtons()
// lists or what PressButton() runs.
class UiDriverButtons : public bftest::UiTest {
 protected:
  // The listener keeps the `clicks` pointer, so the counter has to outlive every press of the
  // button.
  bf::Button* Labelled(bf::GameObject* parent, const std::string& name, const std::string& action, const Anchors& a,
                       int* clicks) {
    bf::Button* b = MakeButton(parent, name, a);
    b->onClick.AddListener([clicks] { ++*clicks; }, action);
    return b;
  }
  // Paths start at the canvas, as in "Canvas/Close", and keep the order in which the query
  // returned them.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& b : bf::ui::VisibleButtons()) out.push_back(b.path);
    return out;
  }
};

// Rows come first: both buttons at y 150 precede both at -150, and within a row the smaller x
// leads. Creation order plays no part.
TEST_F(UiDriverButtons, ListedTopToBottomThenLeftToRight) {
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  // A 2 × 2 shop grid made out of order, and a close button at the top.
  Labelled(canvas, "BottomRight", "ShopItem.BuyItem", {{0.5f, 0.5f}, {0.5f, 0.5f}, {150, -150}, {200, 200}}, &clicks);
  Labelled(canvas, "TopLeft", "ShopItem.BuyItem", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 150}, {200, 200}}, &clicks);
  Labelled(canvas, "BottomLeft", "ShopItem.BuyItem", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-150, -150}, {200, 200}}, &clicks);
  Labelled(canvas, "TopRight", "ShopItem.BuyItem", {{0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150}, {200, 200}}, &clicks);
  Labelled(canvas, "Close", "Menu.ExitPanel", {{1, 1}, {1, 1}, {-60, -60}, {80, 80}}, &clicks);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Canvas/Close", "Canvas/TopLeft", "Canvas/TopRight", "Canvas/BottomLeft",
                                               "Canvas/BottomRight"}));
  const auto buttons = bf::ui::VisibleButtons();
  EXPECT_EQ(buttons[0].action, "Menu.ExitPanel");
  // Anchored to the top right corner with its centre 60 in from each edge, so an 80 pixel square
  // starts 60 + 40 = 100 from them.
  bftest::ExpectRectNear(buttons[0].rect, {1080 - 100, 1920 - 100, 80, 80});
}

// Each button but the first has one reason of its own to be left out, so a name that turns up in
// the list points to the check that failed.
TEST_F(UiDriverButtons, OnlyButtonsAFingerCouldPressAreListed) {
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  Labelled(canvas, "Shown", "A.Shown", {{0, 1}, {0, 1}, {100, -100}, {100, 100}}, &clicks);
  Labelled(canvas, "Locked", "A.Locked", {{0, 1}, {0, 1}, {300, -100}, {100, 100}}, &clicks)->interactable = false;
  Labelled(canvas, "Inactive", "A.Inactive", {{0, 1}, {0, 1}, {500, -100}, {100, 100}}, &clicks)->gameObject().SetActive(false);
  Labelled(canvas, "ZeroScale", "A.ZeroScale", {{0, 1}, {0, 1}, {700, -100}, {100, 100}}, &clicks)
      ->transform()
      .setLocalScale({0, 0, 1});
  // Its centre is 500 left of the screen's edge and it is 100 wide, so no part of it can be
  // touched.
  Labelled(canvas, "OffScreen", "A.OffScreen", {{0, 1}, {0, 1}, {-500, -100}, {100, 100}}, &clicks);
  Labelled(canvas, "Covered", "A.Covered", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, &clicks);
  // Added after the buttons, so it lies over them. It covers the lower 60% of the screen, up to y
  // 1152: the button centred at 960 is hidden, while the row at 1820 stays clear.
  MakeImage(canvas, "DialogDimmer", {{0, 0}, {1, 0.6f}, {0, 0}, {0, 0}});
  bf::GameObject* quiet = MakeCanvas("Switched off", 3);
  // Without its raycaster a canvas is still drawn but takes no pointer hits, so its buttons do not
  // count.
  quiet->GetComponent<bf::GraphicRaycaster>()->setEnabled(false);
  Labelled(quiet, "NoRaycaster", "A.NoRaycaster", {{0, 0}, {0, 0}, {100, 100}, {100, 100}}, &clicks);
  EXPECT_EQ(Names(), std::vector<std::string>{"Canvas/Shown"});
}

// The index follows screen order, not creation order: Troop1 is made first but sits lower, at y
// 300 against 500, so it is index 1.
TEST_F(UiDriverButtons, PressRunsTheIndexthButtonOfThatActionOnce) {
  bf::GameObject* canvas = MakeCanvas();
  int first = 0, second = 0, other = 0;
  Labelled(canvas, "Troop1", "CharacterButton.SelectCharacter", {{0, 0}, {0, 0}, {100, 300}, {100, 100}}, &second);
  Labelled(canvas, "Troop0", "CharacterButton.SelectCharacter", {{0, 0}, {0, 0}, {100, 500}, {100, 100}}, &first);
  Labelled(canvas, "Start", "GameUIManager.StartBattle", {{0, 0}, {0, 0}, {400, 500}, {100, 100}}, &other);
  EXPECT_EQ(bf::ui::PressButton("CharacterButton.SelectCharacter", 1), "");
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first + other, 0);
  EXPECT_EQ(bf::ui::PressButton("CharacterButton.SelectCharacter", 0), "");
  EXPECT_EQ(first, 1);

  EXPECT_EQ(bf::ui::PressButton("Dialog.Yes", 0), "no visible button is bound to \"Dialog.Yes\"");
  EXPECT_EQ(bf::ui::PressButton("CharacterButton.SelectCharacter", 2),
            "only 2 visible buttons are bound to \"CharacterButton.SelectCharacter\" (index 2 asked for)");
  // A negative index is refused even though the action has a visible button.
  EXPECT_NE(bf::ui::PressButton("GameUIManager.StartBattle", -1), "");
  // Still the two presses from above: none of the refused calls clicked anything.
  EXPECT_EQ(first + second + other, 2);
}

TEST_F(UiDriverButtons, PressesGoThroughThePointerPathLikeAFinger) {
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  Labelled(canvas, "Start", "GameUIManager.StartBattle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, &clicks);
  std::vector<bf::Vector2> picked;
  // Records the points that the input passes on to the world. It must stay empty, because the
  // button under the pointer takes the press.
  bf::Input::SetWorldPicker([&](bf::Vector2 p) { picked.push_back(p); });
  ASSERT_EQ(bf::ui::PressButton("GameUIManager.StartBattle", 0), "");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(bf::Input::pointerPosition(), bf::Vector2(540, 960)) << "the pointer was at the button's centre";
}

}  // namespace
