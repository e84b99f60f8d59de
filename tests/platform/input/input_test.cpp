// The axes from the on-screen joystick, the keys and the driver's override.
#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"

namespace {

using bftest::Anchors;

// Screen positions count from the bottom left. The joystick covers x 440 to 640 and y 200 to 400,
// so its radius is 100 and a drag of that length is full deflection.
class InputAxes : public bftest::UiTest {
 protected:
  // A 200 × 200 joystick centred at (540, 300), on its own canvas, with a handle.
  void SetUp() override {
    joystickCanvas = MakeCanvas("JoystickCanvas", 1);
    bf::GameObject* area = &MakeImage(joystickCanvas, "Joystick", {{0.5f, 0}, {0.5f, 0}, {0, 300}, {200, 200}})->gameObject();
    handle = &MakeImage(area, "Handle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}})->gameObject();
    joystick = area->AddComponent<bf::Joystick>();
    joystick->handle = handle;
    Frame();
  }
  bf::Vector2 Axes() { return {bf::Input::GetAxis("Horizontal"), bf::Input::GetAxis("Vertical")}; }

  bf::GameObject* joystickCanvas = nullptr;
  bf::GameObject* handle = nullptr;
  bf::Joystick* joystick = nullptr;
};

// A drag of 50 gives 50 / 100 = 0.5. Beyond the rim the length is held at 1 and the direction
// kept, so the offset (400, 400) gives about 0.707 on both axes. Lifting the finger returns the
// axes and the handle to zero.
TEST_F(InputAxes, JoystickDragGivesTheAxesWithinTheUnitCircle) {
  bf::Input::PointerDown(4, {540, 300});
  EXPECT_EQ(Axes(), bf::Vector2(0, 0));
  bf::Input::PointerMove(4, {590, 300});
  EXPECT_NEAR(Axes().x, 0.5f, 1e-5f);
  EXPECT_NEAR(bf::RectTransform::Of(*handle).anchoredPosition.x, 50, 1e-4f) << "the handle follows the finger";
  bf::Input::PointerMove(4, {540, 100});  // far below the area: full down
  EXPECT_NEAR(Axes().x, 0, 1e-5f);
  EXPECT_NEAR(Axes().y, -1, 1e-5f);
  bf::Input::PointerMove(4, {940, 700});  // diagonal, beyond the rim
  EXPECT_NEAR(glm::length(Axes()), 1, 1e-5f);
  EXPECT_NEAR(Axes().x, Axes().y, 1e-5f);
  bf::Input::PointerUp(4, {940, 700});
  EXPECT_EQ(Axes(), bf::Vector2(0, 0));
  EXPECT_EQ(bf::RectTransform::Of(*handle).anchoredPosition, bf::Vector2(0, 0));
}

// With the canvas's raycaster off the press never finds the joystick, so a drag that would
// otherwise be full right leaves the axes at zero.
TEST_F(InputAxes, CoveredOrSwitchedOffJoystickGivesNothing) {
  joystickCanvas->GetComponent<bf::GraphicRaycaster>()->setEnabled(false);
  bf::Input::PointerDown(4, {540, 300});
  bf::Input::PointerMove(4, {640, 300});
  EXPECT_EQ(Axes(), bf::Vector2(0, 0));
  bf::Input::PointerUp(4, {640, 300});
}

struct KeyCase {
  const char* name;
  std::vector<bf::KeyCode> held;
  bf::Vector2 axes;
};
// Found by GoogleTest through the argument's type, so a failure shows the case's name and not the
// bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class InputKeys : public InputAxes, public ::testing::WithParamInterface<KeyCase> {};

// The axes are read without a Frame in between, so key changes must count at once, on release as
// well as on press.
TEST_P(InputKeys, KeysGiveTheAxesWhileNoFingerIsOnTheJoystick) {
  for (bf::KeyCode k : GetParam().held) bf::Input::KeyDown(k);
  EXPECT_EQ(Axes(), GetParam().axes);
  for (bf::KeyCode k : GetParam().held) bf::Input::KeyUp(k);
  EXPECT_EQ(Axes(), bf::Vector2(0, 0));
}

using K = bf::KeyCode;
// Keys are not held within the unit circle as the joystick is: two at right angles give a full 1
// on both axes, and opposite ones add up to 0.
INSTANTIATE_TEST_SUITE_P(
    Input, InputKeys,
    ::testing::Values(KeyCase{"W", {K::W}, {0, 1}}, KeyCase{"A", {K::A}, {-1, 0}}, KeyCase{"S", {K::S}, {0, -1}},
                      KeyCase{"D", {K::D}, {1, 0}}, KeyCase{"UpAndLeftArrows", {K::UpArrow, K::LeftArrow}, {-1, 1}},
                      KeyCase{"OppositeKeysCancel", {K::A, K::D}, {0, 0}}, KeyCase{"DAndDownArrow", {K::D, K::DownArrow}, {1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The A key stays down throughout, so its -1 comes back as soon as the finger is lifted.
TEST_F(InputAxes, FingerOnTheJoystickWinsOverTheKeys) {
  bf::Input::KeyDown(bf::KeyCode::A);
  bf::Input::PointerDown(4, {540, 300});
  bf::Input::PointerMove(4, {640, 300});
  EXPECT_NEAR(Axes().x, 1, 1e-5f);
  bf::Input::PointerUp(4, {640, 300});
  EXPECT_EQ(Axes().x, -1);
}

// The 7 is cut to 1. Covering the joystick suspends the override without clearing it, so the same
// values return when the cover is switched off.
TEST_F(InputAxes, DriverOverrideHoldsUntilClearedButOnlyWhereAFingerCouldReach) {
  bf::Input::SetAxisOverride(0.25f, 7.0f);
  Frame();
  EXPECT_EQ(Axes(), bf::Vector2(0.25f, 1.0f)) << "held, and kept within -1..1";
  // A cover over the joystick (the battle screen's obstructor during placement) blocks it.
  bf::GameObject* coverCanvas = MakeCanvas("Cover", 2);
  // Stretched over the full width and the lowest 0.3 of the height, about 576 of 1920, which is
  // above the joystick's top edge at 400.
  MakeImage(coverCanvas, "Obstructor", {{0, 0}, {1, 0.3f}, {0, 0}, {0, 0}});
  Frame();
  EXPECT_EQ(Axes(), bf::Vector2(0, 0));
  coverCanvas->SetActive(false);
  Frame();
  EXPECT_EQ(Axes(), bf::Vector2(0.25f, 1.0f));
  bf::Input::ClearAxisOverride();
  EXPECT_EQ(Axes(), bf::Vector2(0, 0));
}

// A press shows at once and its down flag lasts until the next Frame, while GetKey stays true
// until the release.
TEST_F(InputAxes, KeyPressesCountForTheFrameThatFollows) {
  bf::Input::KeyDown(bf::KeyCode::Escape);
  EXPECT_TRUE(bf::Input::GetKeyDown(bf::KeyCode::Escape));
  EXPECT_TRUE(bf::Input::GetKey(bf::KeyCode::Escape));
  Frame();
  EXPECT_FALSE(bf::Input::GetKeyDown(bf::KeyCode::Escape));
  EXPECT_TRUE(bf::Input::GetKey(bf::KeyCode::Escape));
  bf::Input::KeyUp(bf::KeyCode::Escape);
  EXPECT_TRUE(bf::Input::GetKeyUp(bf::KeyCode::Escape));
  EXPECT_FALSE(bf::Input::GetKey(bf::KeyCode::Escape));
  EXPECT_EQ(bf::Input::GetAxis("Mouse X"), 0.0f);
}

// A released touch stays in the list as Ended until the next Frame, so code that polls once a
// frame still sees it. The Frame before the move ends the Began phase, and the delta is 110 - 100
// = 10.
TEST_F(InputAxes, TouchesAreTrackedUntilTheFrameAfterRelease) {
  bf::Input::PointerDown(7, {100, 100});
  ASSERT_EQ(bf::Input::touchCount(), 1);
  EXPECT_EQ(bf::Input::touches()[0].phase, bf::TouchPhase::Began);
  Frame();
  bf::Input::PointerMove(7, {110, 100});
  EXPECT_EQ(bf::Input::touches()[0].phase, bf::TouchPhase::Moved);
  EXPECT_EQ(bf::Input::touches()[0].deltaPosition, bf::Vector2(10, 0));
  bf::Input::PointerUp(7, {110, 100});
  EXPECT_EQ(bf::Input::touches()[0].phase, bf::TouchPhase::Ended);
  EXPECT_EQ(bf::Input::pointerPosition(), bf::Vector2(110, 100));
  Frame();
  EXPECT_EQ(bf::Input::touchCount(), 0);
}

}  // namespace
