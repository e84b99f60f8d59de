// Layout and draw list of a busy screen: 200 elements (panels, buttons with labels, icons) on a
// scaled portrait canvas, and a tap's ray cast through it.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

// Places a child by fractions of its parent's rectangle: with sizeDelta at zero the anchors alone
// set its size, so it follows whatever size the parent gets.
bf::GameObject* element(bf::GameObject* parent, const char* name, bf::Vector2 min, bf::Vector2 max) {
  bf::GameObject* o = bf::CreateGameObject(name, &parent->transform());
  auto& rt = bf::RectTransform::Of(*o);
  rt.SetAnchors(min, max);
  rt.sizeDelta = {0, 0};
  return o;
}

// 20 rows, each a panel with a picture, a caption and two buttons with labels: 10 elements a row.
void buildScreen() {
  bf::Screen::SetSize(1080, 1920);
  bf::GameObject* canvas = bf::CreateGameObject("Canvas");
  canvas->AddComponent<bf::Canvas>();
  canvas->AddComponent<bf::GraphicRaycaster>();
  auto* scaler = canvas->AddComponent<bf::CanvasScaler>();
  // Screen and reference resolution are equal, so the width and height ratios are both 1 and the
  // 0.5 match has no difference to weigh.
  scaler->uiScaleMode = bf::CanvasScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  for (int row = 0; row < 20; ++row) {
    // Each row takes a twentieth of the canvas height, 96 of 1,920 units: row 19 spans 0.95 to 1,
    // so the rows fill the screen without overlapping.
    const float y = static_cast<float>(row) / 20.0f;
    bf::GameObject* panel = element(canvas, "Row", {0, y}, {1, y + 0.05f});
    panel->AddComponent<bf::Image>()->sprite = bf::SpriteLibrary::Ref("shape/rounded");
    panel->GetComponent<bf::Image>()->type = bf::ImageType::Sliced;
    element(panel, "Icon", {0, 0}, {0.15f, 1})->AddComponent<bf::Image>()->sprite = bf::SpriteLibrary::Ref("shape/circle");
    auto* caption = element(panel, "Caption", {0.15f, 0}, {0.5f, 1})->AddComponent<bf::Text>();
    caption->text = "Wizard " + std::to_string(row);
    caption->fontSize = 40;
    for (int b = 0; b < 2; ++b) {
      // The buttons start at 0.5 and 0.75 of the panel and are 0.24 wide, which leaves a gap of
      // 0.01 after each.
      const float x = 0.5f + 0.25f * static_cast<float>(b);
      bf::GameObject* button = element(panel, "Button", {x, 0.1f}, {x + 0.24f, 0.9f});
      button->AddComponent<bf::Image>()->sprite = bf::SpriteLibrary::Ref("shape/rounded");
      button->AddComponent<bf::Button>();
      auto* label = element(button, "Label", {0, 0}, {1, 1})->AddComponent<bf::Text>();
      label->text = b == 0 ? "Buy 250" : "Watch ad 1/5";
      label->fontSize = 32;
      auto* ad = element(button, "AdIcon", {0.8f, 0.6f}, {1, 1})->AddComponent<bf::Image>();
      ad->type = bf::ImageType::Filled;
      ad->fillAmount = 0.3f;
      ad->fillMethod = bf::FillMethod::Horizontal;
    }
  }
}

void LayoutAndDrawList(benchmark::State& state) {
  // The engine comes first because buildScreen makes its objects through the free
  // bf::CreateGameObject, which is given no engine.
  bf::Engine engine;
  buildScreen();
  bf::UiSystem& ui = bf::UiSystem::Get();
  ui.BuildDrawList();  // glyphs rasterised once, as on the first frame
  for (auto _ : state) {
    // Nothing on the screen changes between iterations, so this is the price of rebuilding the
    // list for a still picture.
    ui.BuildDrawList();
    benchmark::DoNotOptimize(ui.drawList().quads.data());
  }
  state.counters["elements"] = static_cast<double>(ui.elements().size());
  state.counters["quads"] = static_cast<double>(ui.drawList().quads.size());
}
BENCHMARK(LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

void LayoutOnly(benchmark::State& state) {
  bf::Engine engine;
  buildScreen();
  bf::UiSystem& ui = bf::UiSystem::Get();
  // Refresh is timed without a draw list and without a warm-up call, so the first one after
  // buildScreen falls inside the loop.
  for (auto _ : state) ui.Refresh();
}
BENCHMARK(LayoutOnly)->Unit(benchmark::kMicrosecond);

void TapRayCast(benchmark::State& state) {
  bf::Engine engine;
  buildScreen();
  bf::UiSystem& ui = bf::UiSystem::Get();
  // The tap is the same point each time, at half the screen's height, where rows 9 and 10 meet.
  // DoNotOptimize keeps the unused result from being dropped.
  for (auto _ : state) benchmark::DoNotOptimize(ui.RaycastAll({800, 960}));
}
BENCHMARK(TapRayCast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
