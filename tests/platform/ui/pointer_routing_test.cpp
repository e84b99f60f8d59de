// Taps through the real pointer path: which element takes them, when buttons fire, and when a
// tap falls through to the world.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "ui_fixture.h"

namespace {

using bftest::Anchors;

// With both anchors at the parent's middle, the last pair is the full size, and the box is centred
// on that point: 540 - 100 = 440 on the left, 960 - 50 = 910 at the bottom. The literal positions
// in these tests hold only for a 1080 × 1920 screen.
const Anchors kCentreBox{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};  // 440..640 × 910..1010
// The middle of a 1080 × 1920 screen, so a tap here lands in whatever was laid out with
// kCentreBox.
const bf::Vector2 kCentre{540, 960};

// The press is the same in each case, at kCentre; only the release point and the interactable flag
// vary, and clicks is how often onClick must have fired by the end.
struct ClickCase {
  const char* name;
  bf::Vector2 up;
  bool interactable;
  int clicks;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ClickCase; without it a failing case is printed as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class UiButtonClicks : public bftest::UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(UiButtonClicks, FireOnlyOnReleaseOverTheSameInteractableButton) {
  const ClickCase& c = GetParam();
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  // The button keeps counting into the local through its address, so the counter has to be
  // declared before the button and outlive the last pointer event.
  bf::Button* button = MakeButton(canvas, "Button", kCentreBox, &clicks);
  button->interactable = c.interactable;
  bf::Input::PointerDown(3, kCentre);
  EXPECT_EQ(clicks, 0) << "a press alone does nothing";
  // The release carries the same pointer id as the press; that id is what ties the two into one
  // click.
  bf::Input::PointerUp(3, c.up);
  EXPECT_EQ(clicks, c.clicks);
}

// UpOnTheButton releases at (600, 1000), 60 across and 40 up from the press but still inside
// 440..640 × 910..1010: a click needs the same button, not the same point. The names become part
// of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ui, UiButtonClicks,
                         ::testing::Values(ClickCase{"UpOnTheButton", {600, 1000}, true, 1},
                                           ClickCase{"UpElsewhere", {100, 100}, true, 0},
                                           ClickCase{"NotInteractable", {540, 960}, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class UiRouting : public bftest::UiTest {};

// Left covers x 290..390 and Right 690..790, so the press at 340 and the release at 740 are each
// well inside a button, just not the same one. A click on either would make the sum non-zero.
TEST_F(UiRouting, ReleaseOnAnotherButtonFiresNeither) {
  bf::GameObject* canvas = MakeCanvas();
  int left = 0, right = 0;
  MakeButton(canvas, "Left", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {100, 100}}, &left);
  MakeButton(canvas, "Right", {{0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {100, 100}}, &right);
  bf::Input::PointerDown(1, {340, 960});
  bf::Input::PointerUp(1, {740, 960});
  EXPECT_EQ(left + right, 0);
}

TEST_F(UiRouting, TopMostElementTakesThePointer) {
  bf::GameObject* low = MakeCanvas("Low", 0);
  bf::GameObject* high = MakeCanvas("High", 5);
  // Made last but given the lowest sorting order, so the test fails if creation order were to
  // decide between canvases.
  bf::GameObject* later = MakeCanvas("LaterButLower", -1);
  int under = 0, sibling = 0, onHighCanvas = 0, onLowerCanvas = 0;
  MakeButton(low, "Under", kCentreBox, &under);
  MakeButton(low, "LaterSibling", kCentreBox, &sibling);
  MakeButton(later, "OnLowerCanvas", kCentreBox, &onLowerCanvas);
  bf::Input::Tap(kCentre);
  EXPECT_EQ(sibling, 1) << "the later sibling is drawn over the earlier one";
  EXPECT_EQ(under + onLowerCanvas, 0);

  // Added only after the first tap: until then the high canvas is empty, and an empty canvas must
  // not keep the tap from those below it.
  MakeButton(high, "OnHighCanvas", kCentreBox, &onHighCanvas);
  bf::Input::Tap(kCentre);
  EXPECT_EQ(onHighCanvas, 1) << "a higher sorting order is over everything below it";
  // Still 1 from the first tap, so the second one went to the top element alone and was not also
  // passed down.
  EXPECT_EQ(sibling, 1);
}

TEST_F(UiRouting, ALabelOnAButtonPassesThePressToTheButton) {
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  bf::Button* button = MakeButton(canvas, "Button", kCentreBox, &clicks);
  bf::Image* icon = MakeImage(&button->gameObject(), "Icon", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  // The icon is stretched over the whole button and is hit first. If it did not take raycasts, the
  // tap would reach the button directly and the test would prove nothing about passing the press
  // up to the parent.
  ASSERT_TRUE(icon->raycastTarget);
  bf::Input::Tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiRouting, DisabledRaycasterLetsTheTapThroughToTheWorld) {
  bf::GameObject* joystickCanvas = MakeCanvas("JoystickCanvas", 1);
  // Stretched over the whole canvas, so while the raycaster is on no point of the screen is left
  // for the world.
  MakeImage(joystickCanvas, "Area", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  std::vector<bf::Vector2> picked;
  bf::Input::SetWorldPicker([&](bf::Vector2 p) { picked.push_back(p); });
  auto* raycaster = joystickCanvas->GetComponent<bf::GraphicRaycaster>();

  // Only the raycaster is switched off; the image stays active and in place, so the change in who
  // gets the tap comes from the raycaster alone.
  raycaster->setEnabled(false);
  bf::Input::Tap({300, 400});
  EXPECT_FALSE(bf::EventSystem::IsPointerOverGameObject());
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], bf::Vector2(300, 400));

  raycaster->setEnabled(true);
  bf::Input::Tap({300, 400});
  EXPECT_TRUE(bf::EventSystem::IsPointerOverGameObject());
  EXPECT_EQ(picked.size(), 1u) << "the interface took the second tap";
}

// Three elements share the same centre box, each kept out of hit testing in its own way: its own
// flag, a group on its parent, and an inactive object. If just one of them took the tap, the world
// picker would not be called and picked would stay empty.
TEST_F(UiRouting, WhatDoesNotTakeThePointerLetsItThrough) {
  bf::GameObject* canvas = MakeCanvas();
  std::vector<bf::Vector2> picked;
  bf::Input::SetWorldPicker([&](bf::Vector2 p) { picked.push_back(p); });
  bf::Image* decoration = MakeImage(canvas, "Decoration", kCentreBox);
  decoration->raycastTarget = false;
  bf::GameObject* faded = MakeRect(canvas, "Faded", kCentreBox);
  faded->AddComponent<bf::CanvasGroup>()->blocksRaycasts = false;
  // The image keeps its own raycast flag untouched; it is the group on its parent that has to let
  // the pointer through.
  MakeImage(faded, "Inside", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  bf::Image* hidden = MakeImage(canvas, "Hidden", kCentreBox);
  hidden->gameObject().SetActive(false);
  bf::Input::Tap(kCentre);
  EXPECT_EQ(picked.size(), 1u);
  EXPECT_FALSE(bf::EventSystem::IsPointerOverGameObject(kCentre));
}

// A finger pressed on the world stays there until it lifts: its moves go to the world too,
// as nothing while the interface covers them; a finger the interface took never reaches it.
TEST_F(UiRouting, AFingerPressedOnTheWorldIsFollowedThereUntilItLifts) {
  bf::GameObject* canvas = MakeCanvas();
  MakeButton(canvas, "Button", kCentreBox);
  std::vector<std::string> world;
  // Cuts the coordinates to whole numbers, which loses nothing here because the test uses only
  // whole positions.
  auto point = [](bf::Vector2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
  bf::Input::WorldFinger finger;
  finger.press = [&](int id, bf::Vector2 p) { world.push_back("press " + std::to_string(id) + " " + point(p)); };
  // An empty position means the finger is over the interface; it is written down as "covered" so
  // that the expected list shows the move did arrive.
  finger.move = [&](int id, std::optional<bf::Vector2> p) {
    world.push_back("move " + std::to_string(id) + " " + (p ? point(*p) : "covered"));
  };
  finger.lift = [&](int id) { world.push_back("lift " + std::to_string(id)); };
  bf::Input::SetWorldFinger(finger);

  bf::Input::PointerMove(4, {100, 100});  // not down: nothing
  // (100, 100) is outside the button, so the world takes finger 4 and keeps it. That is why the
  // lift at kCentre is still reported to the world although it happens over the button.
  bf::Input::PointerDown(4, {100, 100});
  bf::Input::PointerMove(4, {200, 300});
  bf::Input::PointerMove(4, kCentre);  // over the button
  bf::Input::PointerUp(4, kCentre);
  bf::Input::PointerMove(4, {100, 100});  // lifted: nothing
  bf::Input::PointerDown(5, kCentre);      // the button takes this one
  // Off the button and over bare world, yet nothing is reported: the owner is settled at the press
  // and does not change during the drag.
  bf::Input::PointerMove(5, {100, 100});
  bf::Input::PointerUp(5, {100, 100});
  bf::Input::PointerDown(6, {100, 100});
  // Finger 6 is still down here, so letting everything go has to send its lift, the last entry
  // expected.
  bf::Input::ReleaseEverything();
  EXPECT_EQ(world, (std::vector<std::string>{"press 4 100,100", "move 4 200,300", "move 4 covered", "lift 4",
                                             "press 6 100,100", "lift 6"}));
  // The callbacks hold references to world and point, which end with this test, so they are taken
  // out before those go.
  bf::Input::SetWorldFinger({});
}

TEST_F(UiRouting, PressedButtonDarkensAndDisabledButtonGreysOut) {
  bf::GameObject* canvas = MakeCanvas();
  bf::Button* button = MakeButton(canvas, "Button", kCentreBox);
  auto* image = button->GetComponent<bf::Image>();
  // Green at a half shows that the tint multiplies: 0.5 × 0.78 = 0.39, whereas a replaced colour
  // would give 0.78 in both channels.
  image->color = {1, 0.5f, 0.5f, 1};
  bf::Input::PointerDown(1, kCentre);
  EXPECT_EQ(button->currentState(), bf::SelectionState::Pressed);
  EXPECT_FLOAT_EQ(image->drawColor().r, 0.78f);
  EXPECT_FLOAT_EQ(image->drawColor().g, 0.39f) << "the tint multiplies the image's own colour";
  bf::Input::PointerUp(1, kCentre);
  EXPECT_FLOAT_EQ(image->drawColor().r, 1.0f);
  button->interactable = false;
  // interactable is a plain field, so the state and tint are checked only after a frame has had
  // the chance to pick the change up.
  Frame();
  EXPECT_EQ(button->currentState(), bf::SelectionState::Disabled);
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.5f);
}

TEST_F(UiRouting, CanvasGroupSwitchesInteractionOffBelowIt) {
  bf::GameObject* canvas = MakeCanvas();
  // Fills the canvas, so kCentreBox inside the panel still lies around kCentre.
  bf::GameObject* panel = MakeRect(canvas, "Panel", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  auto* group = panel->AddComponent<bf::CanvasGroup>();
  int clicks = 0;
  MakeButton(panel, "Button", kCentreBox, &clicks);
  group->interactable = false;
  bf::Input::Tap(kCentre);
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  bf::Input::Tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiRouting, AHandlerThatDestroysItsButtonIsSafe) {
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  bf::Button* button = MakeButton(canvas, "Button", kCentreBox, &clicks);
  // Runs while the button's own onClick is being called, so the listener list is destroyed in the
  // middle of its own call. The pointer is dangling from then on and must not be used later in the
  // test.
  button->onClick.AddListener([button] { bf::Engine::current().DestroyImmediate(&button->gameObject()); });
  bf::Input::Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  // The place is empty now: the count stays at 1 only if nothing remembers the destroyed button as
  // a target.
  bf::Input::Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  Frame();
}

TEST_F(UiRouting, HandlersOfADestroyedOwnerAreSkipped) {
  bf::GameObject* canvas = MakeCanvas();
  bf::Button* button = MakeButton(canvas, "Button", kCentreBox);
  bf::GameObject* owner = bf::CreateGameObject("Owner");
  // Any component would do; it serves only as the owner whose lifetime the listener is tied to.
  auto* ownerComponent = owner->AddComponent<bf::RectMask2D>();
  int calls = 0;
  button->onClick.AddListener(ownerComponent, [&] { ++calls; });
  bf::Destroy(owner);
  // Lets a frame pass so that the destruction has taken effect before the tap.
  Frame();
  bf::Input::Tap(kCentre);
  EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

// The unnamed namespaces further down are the same one within this file, so their tests can go on
// using this fixture.
class UiPointers : public bftest::UiTest {};

TEST_F(UiPointers, MouseHoverHighlightsUntilItLeaves) {
  bf::GameObject* canvas = MakeCanvas();
  bf::Button* button = MakeButton(canvas, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  // A move with no press before it: hovering alone has to highlight the button.
  bf::Input::PointerMove(bf::Input::kMousePointer, {540, 960});
  EXPECT_EQ(button->currentState(), bf::SelectionState::Highlighted);
  bf::Input::PointerDown(bf::Input::kMousePointer, {540, 960});
  bf::Input::PointerUp(bf::Input::kMousePointer, {540, 960});
  EXPECT_EQ(button->currentState(), bf::SelectionState::Highlighted) << "the mouse is still over it";
  bf::Input::PointerMove(bf::Input::kMousePointer, {10, 10});
  EXPECT_EQ(button->currentState(), bf::SelectionState::Normal);
  bf::Input::Tap({540, 960});
  EXPECT_EQ(button->currentState(), bf::SelectionState::Normal) << "a finger leaves no highlight behind";
}

TEST_F(UiPointers, TwoFingersPressTwoButtonsIndependently) {
  bf::GameObject* canvas = MakeCanvas();
  int left = 0, right = 0;
  MakeButton(canvas, "Left", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {100, 100}}, &left);
  MakeButton(canvas, "Right", {{0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {100, 100}}, &right);
  bf::Input::PointerDown(1, {340, 960});
  bf::Input::PointerDown(2, {740, 960});
  // The second finger lifts while the first is still held, so a single shared pressed target would
  // lose or mix up one of the clicks.
  bf::Input::PointerUp(2, {740, 960});
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  bf::Input::PointerUp(1, {340, 960});
  EXPECT_EQ(left, 1);
}

}  // namespace

namespace {

TEST_F(UiPointers, ASecondPressWithoutAReleaseDropsTheFirstWithoutAClick) {
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  bf::Button* button = MakeButton(canvas, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, &clicks);
  bf::Input::PointerDown(1, {540, 960});
  // This press is off the button, so nothing may stay pressed: the button has to drop back to
  // Normal at once, not at the next release.
  bf::Input::PointerDown(1, {10, 10});  // the release of the first press never came
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentState(), bf::SelectionState::Normal);
  bf::Input::PointerUp(1, {10, 10});
  // A full press and release with the same id shows that the dropped press left nothing behind
  // that would block or double the next click.
  bf::Input::PointerDown(1, {540, 960});
  bf::Input::PointerUp(1, {540, 960});
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(UiPointers, ANestedCanvasAnswersToItsOwnRaycaster) {
  bf::GameObject* screen = MakeCanvas("BattleScreen");
  int pause = 0;
  // Anchored to the top right corner and moved in by 60 each way, which puts its centre at (1020,
  // 1860), the point tapped below.
  MakeButton(screen, "Pause", {{1, 1}, {1, 1}, {-60, -60}, {100, 100}}, &pause);
  // Covers the bottom 30% of the screen, 0..576, so (540, 200) is inside it and the pause button
  // is not.
  bf::GameObject* joystickCanvas = MakeRect(screen, "JoystickCanvas", {{0, 0}, {1, 0.3f}, {0, 0}, {0, 0}});
  // Its own canvas makes its children answer to the raycaster next to it. With that one off, the
  // outer canvas's raycaster must not pick up the area in its place.
  joystickCanvas->AddComponent<bf::Canvas>();
  auto* raycaster = joystickCanvas->AddComponent<bf::GraphicRaycaster>();
  MakeImage(joystickCanvas, "Area", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  raycaster->setEnabled(false);
  EXPECT_FALSE(bf::EventSystem::IsPointerOverGameObject({540, 200}));
  bf::Input::Tap({1020, 1860});
  EXPECT_EQ(pause, 1) << "the outer canvas still takes the pointer";
  raycaster->setEnabled(true);
  EXPECT_TRUE(bf::EventSystem::IsPointerOverGameObject({540, 200}));
}

}  // namespace
