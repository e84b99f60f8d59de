#include "app/game_wiring.h"

#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"
#include "services/sdk/ad_network.h"
#include "services/sdk/analytics_sdk.h"

namespace bf::app {
namespace {

WorldPress& lastPress() {
  static WorldPress press;
  return press;
}

}  // namespace

void WireGame(Engine& engine) {
  // Every system the game runs on, installed here from one list. Each takes its turn in the frame
  // by its declared order (SystemOrder), not by its place in this list.
  InputSystem::Get();
  PhysicsWorld::Get();
  NavigationSystem::Get();
  TweenSystem::Get();
  AudioSystem::Get();
  sdk::AdNetwork::Get();
  sdk::AnalyticsService::Get();
  UiSystem::Get();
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
