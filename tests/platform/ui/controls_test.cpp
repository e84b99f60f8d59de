// Sliders, toggles and scroll views driven by the pointer.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using bftest::Anchors;

class UiControls : public bftest::UiTest {
 protected:
  // A 400 × 40 slider from x 340 to 740 at the screen's middle, with a fill area and a handle.
  bf::Slider* MakeSlider() {
    bf::GameObject* canvas = MakeCanvas();
    bf::GameObject* root = MakeRect(canvas, "Slider", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
    root->AddComponent<bf::Image>();
    bf::GameObject* area = MakeRect(root, "Fill Area", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    bf::GameObject* fill = &MakeImage(area, "Fill", {{0, 0}, {1, 1}, {0, 0}, {0, 0}})->gameObject();
    bf::GameObject* handle = &MakeImage(root, "Handle", {{0, 0}, {0, 1}, {0, 0}, {20, 0}})->gameObject();
    auto* s = root->AddComponent<bf::Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    s->fillRect = fill;
    s->handleRect = handle;
    return s;
  }
};

TEST_F(UiControls, SliderFollowsTheFingerAndReportsEachChange) {
  bf::Slider* slider = MakeSlider();
  std::vector<float> reported;
  slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
  bf::Input::PointerDown(1, {640, 960});  // three quarters along
  EXPECT_FLOAT_EQ(slider->value, 7.5f);
  bf::Input::PointerMove(1, {700, 965});
  bf::Input::PointerMove(1, {2000, 965});  // far past the end: held at the maximum
  bf::Input::PointerUp(1, {2000, 965});
  EXPECT_FLOAT_EQ(slider->value, 10.0f);
  EXPECT_EQ(reported, (std::vector<float>{7.5f, 9.0f, 10.0f}));
  bftest::ExpectRectNear(ScreenRect(&slider->fillRect->transform().gameObject()), {340, 940, 400, 40});
}

TEST_F(UiControls, SliderValueFromCodeMovesFillAndHandle) {
  bf::Slider* slider = MakeSlider();
  slider->value = 2.5f;  // the way a loading bar is driven
  bftest::ExpectRectNear(ScreenRect(slider->fillRect.get()), {340, 940, 100, 40});
  bftest::ExpectRectNear(ScreenRect(slider->handleRect.get()), {430, 940, 20, 40});
  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->value, 0);
  slider->wholeNumbers = true;
  slider->SetValue(6.6f);
  EXPECT_FLOAT_EQ(slider->value, 7);
}

TEST_F(UiControls, NonInteractableSliderIgnoresTheFinger) {
  bf::Slider* slider = MakeSlider();
  slider->interactable = false;
  bf::Input::Tap({640, 960});
  EXPECT_FLOAT_EQ(slider->value, 0);
}

TEST_F(UiControls, ToggleFlipsShowsItsMarkAndReportsTheNewState) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GameObject* root = MakeRect(canvas, "Toggle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  root->AddComponent<bf::Image>();
  bf::GameObject* mark = &MakeImage(root, "Checkmark", {{0, 0}, {1, 1}, {0, 0}, {0, 0}})->gameObject();
  auto* toggle = root->AddComponent<bf::Toggle>();
  toggle->graphic = mark;
  toggle->isOn = true;
  std::vector<bool> reported;
  toggle->onValueChanged.AddListener([&](bool on) { reported.push_back(on); });
  bf::Input::Tap({540, 960});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(mark->activeSelf());
  bf::Input::Tap({540, 960});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(mark->activeSelf());
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

class UiScrollView : public bftest::UiTest {
 protected:
  // A 400 × 400 viewport in the middle of the screen holding a 400 × 1200 list whose top starts
  // at the viewport's top, with a button in its first row.
  void SetUp() override {
    bf::GameObject* canvas = MakeCanvas();
    bf::GameObject* view = MakeRect(canvas, "Scroll View", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    view->AddComponent<bf::Image>();
    scroll = view->AddComponent<bf::ScrollRect>();
    content = MakeRect(view, "Content", {{0, 1}, {1, 1}, {0, 0}, {0, 1200}, {0.5f, 1}});
    row = MakeButton(content, "Row", {{0, 1}, {1, 1}, {0, -50}, {0, 100}}, &rowClicks);
    scroll->content = content;
    scroll->horizontal = false;
    Frame();
  }
  float contentY() const { return bf::RectTransform::Of(*content).anchoredPosition.y; }
  // A finger from (540, 800) moving up by `step` pixels each frame for `frames` frames.
  void Swipe(float step, int frames) {
    bf::Vector2 p{540, 800};
    bf::Input::PointerDown(2, p);
    for (int i = 0; i < frames; ++i) {
      p.y += step;
      bf::Input::PointerMove(2, p);
      Frame();
    }
    bf::Input::PointerUp(2, p);
  }

  bf::ScrollRect* scroll = nullptr;
  bf::GameObject* content = nullptr;
  bf::Button* row = nullptr;
  int rowClicks = 0;
};

TEST_F(UiScrollView, DragMovesTheContentAndCancelsTheButtonPress) {
  bf::Input::PointerDown(2, {540, 1070});  // on the first row's button (1060..1160)
  bf::Input::PointerMove(2, {540, 1085});
  bf::Input::PointerMove(2, {540, 1100});
  EXPECT_FLOAT_EQ(contentY(), 30);
  bf::Input::PointerUp(2, {540, 1100});
  EXPECT_EQ(rowClicks, 0) << "a drag is not a tap";
  bf::Input::Tap({540, 1120});  // the row, 30 higher now
  EXPECT_EQ(rowClicks, 1);
}

TEST_F(UiScrollView, ReleasedContentCoastsSlowerAndSlowerThenStops) {
  Swipe(20, 6);
  const float released = contentY();
  EXPECT_FLOAT_EQ(released, 120);
  ASSERT_GT(scroll->velocity().y, 0);
  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 30; ++i) {
    Frame();
    steps.push_back(contentY() - last);
    last = contentY();
  }
  EXPECT_GT(contentY(), released + 50) << "inertia carries the list on";
  for (size_t i = 1; i < 10; ++i) EXPECT_LT(steps[i], steps[i - 1]) << "and it slows down, frame " << i;
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(scroll->velocity(), bf::Vector2(0, 0));
  EXPECT_LE(contentY(), 800.0f) << "never further than the list's end";
}

TEST_F(UiScrollView, ContentStopsAtBothEnds) {
  Swipe(200, 10);  // 2000 pixels up: past the end of a list only 800 longer than the view
  EXPECT_FLOAT_EQ(contentY(), 800);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FLOAT_EQ(contentY(), 800);
  Swipe(-300, 5);
  EXPECT_FLOAT_EQ(contentY(), 0) << "the top of the list stays at the top of the view";
}

TEST_F(UiScrollView, ViewportClipsTheContentInTheDrawListAndTheRayCast) {
  Frame();
  const auto& quads = bf::UiSystem::Get().drawList().quads;
  ASSERT_EQ(quads.size(), 2u);  // the view's background, then the one row inside the view
  EXPECT_EQ(quads[0].clip.width, 0);
  bftest::ExpectRectNear(quads[1].clip, {340, 760, 400, 400});
  Swipe(20, 5);  // the row moves to 1160..1260, just above the view's top
  bf::Input::Tap({540, 1210});
  EXPECT_EQ(rowClicks, 0) << "the part outside the view cannot be tapped";
}

}  // namespace

namespace {

TEST_F(UiScrollView, MouseWheelScrollsTheListUnderThePointer) {
  bf::Input::PointerMove(bf::Input::kMousePointer, {540, 900});
  bf::Input::Scroll({0, -2});  // towards the user: further down the list
  EXPECT_FLOAT_EQ(contentY(), 80);
  bf::Input::Scroll({0, 5});
  EXPECT_FLOAT_EQ(contentY(), 0) << "held at the top";
  bf::Input::PointerMove(bf::Input::kMousePointer, {20, 20});  // outside the view
  bf::Input::Scroll({0, -2});
  EXPECT_FLOAT_EQ(contentY(), 0);
}

}  // namespace
