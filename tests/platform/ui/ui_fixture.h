/*
 * Builds small interface trees on a headless engine, so a test can check layout and clicks without
 * a scene file. MakeCanvas gives the root, MakeRect hangs a child under it from an Anchors, and
 * MakeImage and MakeButton put widgets on such a child. ScreenRect reads where an object ends up
 * on the screen, and Frame moves the engine on. The screen size outlives a test, so the fixture
 * sets it when built and puts 1920x1080 back when destroyed.
 */
#pragma once
// A headless engine with a screen of a chosen size and helpers that build interface trees in code.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bftest {

// Left as it is, this is a 100 by 100 box centred in its parent.
struct Anchors {
  bf::Vector2 min{0.5f, 0.5f}, max{0.5f, 0.5f};
  bf::Vector2 position{0, 0};
  bf::Vector2 size{100, 100};
  bf::Vector2 pivot{0.5f, 0.5f};
};

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(int width = 1080, int height = 1920) { bf::Screen::SetSize(width, height); }
  ~UiTest() override { bf::Screen::SetSize(1920, 1080); }

  // A root canvas with a ray caster; with a reference resolution it scales with the screen.
  bf::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                             bf::Vector2 reference = {0, 0}, float match = 0.5f) {
    bf::GameObject* o = bf::CreateGameObject(name);
    o->AddComponent<bf::Canvas>()->sortingOrder = sortingOrder;
    o->AddComponent<bf::GraphicRaycaster>();
    // With the default reference of 0 no scaler is added. Only x is tested, so a reference needs a
    // positive width.
    if (reference.x > 0) {
      auto* s = o->AddComponent<bf::CanvasScaler>();
      s->uiScaleMode = bf::CanvasScaleMode::ScaleWithScreenSize;
      s->referenceResolution = reference;
      s->matchWidthOrHeight = match;
    }
    return o;
  }

  bf::GameObject* MakeRect(bf::GameObject* parent, const std::string& name, const Anchors& a) {
    bf::GameObject* o = bf::CreateGameObject(name, &parent->transform());
    auto& rt = bf::RectTransform::Of(*o);
    rt.SetAnchors(a.min, a.max);
    rt.anchoredPosition = a.position;
    rt.sizeDelta = a.size;
    rt.pivot = a.pivot;
    return o;
  }

  bf::Image* MakeImage(bf::GameObject* parent, const std::string& name, const Anchors& a) {
    return MakeRect(parent, name, a)->AddComponent<bf::Image>();
  }

  bf::Button* MakeButton(bf::GameObject* parent, const std::string& name, const Anchors& a, int* clicks = nullptr) {
    bf::GameObject* o = MakeRect(parent, name, a);
    o->AddComponent<bf::Image>();
    auto* b = o->AddComponent<bf::Button>();
    // The listener keeps the pointer, so the counter must outlive the button's last click.
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  bf::Rect ScreenRect(bf::GameObject* o) {
    // Refreshing first lets a test change a rect and read the result without running a frame.
    bf::UiSystem::Get().Refresh();
    return bf::RectTransform::Of(*o).screenRect();
  }

  void Frame() { engine.Step(1.0f / 60.0f); }

  bf::Engine engine;
};

inline void ExpectRectNear(const bf::Rect& actual, const bf::Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace bftest
