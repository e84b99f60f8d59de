#include "app/game_wiring.h"

#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"

namespace bf::app {
namespace {

WorldPress& lastPress() {
  static WorldPress press;
  return press;
}

}  // namespace

void WireGame(Engine& engine) {
  RenderSystem& renderer = RenderSystem::Get();
  renderer.SetUiSource([&engine]() -> const UiDrawList* {
    UiSystem* ui = UiSystem::Find();
    if (!ui) return nullptr;
    // A picture taken between frames (a screenshot after a tap) shows the interface as it is now.
    if (!engine.inFrame()) ui->BuildDrawList();
    return &ui->drawList();
  });
  Input::WorldFinger world;
  world.press = [](int id, Vector2 screenPoint) {
    WorldPress& press = lastPress();
    press.object = Handle<GameObject>(PhysicsPick(screenPoint, id));
    ++press.count;
  };
  world.move = [](int id, std::optional<Vector2> screenPoint) { PhysicsDrag(id, screenPoint); };
  world.lift = [](int id) { PhysicsRelease(id); };
  Input::SetWorldFinger(std::move(world));
}

const WorldPress& LastWorldPress() { return lastPress(); }

}  // namespace bf::app
