/*
 * Turns one finger's place over the joystick's rectangle into a vector of length 0 to 1. A press
 * claims the pointer, drags update the value and move the handle, and release or disabling resets
 * both. While enabled it is registered with InputSystem, whose axes read the value as long as a
 * finger holds it.
 */
#include "platform/input/joystick.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"

namespace bf {

void Joystick::Awake() { UiBehaviour::Awake(); }

void Joystick::OnEnable() { InputSystem::Get().AddJoystick(this); }

void Joystick::OnDisable() {
  reset();
  // Teardown may come after the engine is gone, and asking Engine::current() is skipped then.
  if (Engine::exists())
    if (auto* input = Engine::current().GetSystem<InputSystem>()) input->RemoveJoystick(this);
}

void Joystick::OnDestroy() {
  if (Engine::exists())
    if (auto* input = Engine::current().GetSystem<InputSystem>()) input->RemoveJoystick(this);
}

void Joystick::OnPointerPress(PointerEventData& e) {
  if (pointer_ != kNone && pointer_ != e.pointerId) return;  // one finger at a time
  pointer_ = e.pointerId;
  follow(e);
}

void Joystick::OnPointerRelease(PointerEventData& e) {
  if (e.pointerId == pointer_) reset();
}

void Joystick::follow(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  const RectTransform& rt = RectTransform::Of(gameObject());
  const Rect r = rt.screenRect();
  const float radius = std::min(r.width, r.height) * 0.5f;
  if (radius <= 0) return;
  // In a 200 by 100 area the radius is 50: a finger 30 right and 40 up gives (0.6, 0.8), and one
  // 80 right gives 1.6, cut to 1 below.
  Vector2 v = (e.position - r.center()) / radius;
  const float length = glm::length(v);
  if (length > 1) v /= length;
  // The rest of the range is not rescaled: with a dead zone of 0.2, 0.19 reads 0 and 0.21 stays
  // 0.21.
  if (length < deadZone) v = {0, 0};
  value_ = v;
  if (GameObject* h = handle.get()) {
    // The offset is in screen pixels but anchoredPosition is in the interface's units, hence the
    // division.
    const Vector2 ppu = rt.pixelsPerUnit();
    RectTransform::Of(*h).anchoredPosition = {v.x * radius * handleRange / (ppu.x != 0 ? ppu.x : 1),
                                              v.y * radius * handleRange / (ppu.y != 0 ? ppu.y : 1)};
  }
}

void Joystick::reset() {
  pointer_ = kNone;
  value_ = {0, 0};
  if (GameObject* h = handle.get()) RectTransform::Of(*h).anchoredPosition = {0, 0};
}

}  // namespace bf

BF_COMPONENT_NAMED(bf::Joystick, Joystick, "Joystick") {
  t.field("handle", &bf::Joystick::handle)
      .field("handleRange", &bf::Joystick::handleRange)
      .field("deadZone", &bf::Joystick::deadZone)
      .check([](const bf::Joystick& j, bf::LoadContext& ctx, const std::string& path) {
        if (j.deadZone < 0 || j.deadZone >= 1) ctx.Error(path + "/deadZone", "must be at least 0 and below 1");
        if (j.handleRange < 0) ctx.Error(path + "/handleRange", "must not be negative");
      });
}
