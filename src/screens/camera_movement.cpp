#include "screens/camera_movement.h"

#include <algorithm>

#include "frame/event_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/time.h"
#include "screens/camera_manager.h"
#include "screens/input_manager.h"

namespace {

constexpr float kGlideSeconds = 1.0f;

float Fraction(float seconds, float rate) { return std::clamp(seconds * rate, 0.0f, 1.0f); }

// Limits set the wrong way round stop at the lower one instead of being undefined.
float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

// Angles come back in 0..360; a camera tilted upwards (say 320) levels by turning down through
// 0, not by swinging over the top through 180.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

void CameraMovement::Start() {
  if (CameraManager::Instance) _mainCamParent = CameraManager::Instance->cameraParent;
  transform().setPosition(preGamePos);
  if (EventManager::Instance) {
    EventManager::Instance->OnNextLevel.Subscribe(this, &CameraMovement::Initialize);
    EventManager::Instance->OnBattleStart.Subscribe(this, &CameraMovement::OnBattleStart);
  }
}

void CameraMovement::Initialize() { transform().setPosition(preGamePos); }

void CameraMovement::OnBattleStart() { StartCoroutine(Glide()); }

// Runs on the physics step, so a paused game (time scale 0, no steps) holds the glide and the
// time it has left. It ends where it got to: it never snaps onto gamePlayPos.
bf::Routine CameraMovement::Glide() {
  float remaining = kGlideSeconds;
  do {
    const float t = Fraction(bf::Time::deltaTime(), lerpSpeed);
    bf::Transform& self = transform();
    self.setPosition(glm::mix(self.position(), gamePlayPos, t));
    const bf::Vector3 angles = self.eulerAngles();
    const float pitch = Signed(angles.x);
    self.setEulerAngles(bf::Vector3(pitch + (0.0f - pitch) * t, angles.y, 0.0f));
    co_await bf::NextFixedStep{};
    remaining -= bf::Time::deltaTime();
  } while (remaining > 0);
  battleStart = true;
}

void CameraMovement::Update() {
  if (!battleStart) return;
  bf::GameObject* rig = _mainCamParent.get();
  if (!rig) return;
  const float horizontal = InputManager::Instance ? InputManager::Instance->horizontal : 0.0f;
  const float vertical = InputManager::Instance ? InputManager::Instance->vertical : 0.0f;
  bf::Transform& r = rig->transform();
  const bf::Vector3 from = r.position();
  // The stick's forward axis pans along +x, its sideways axis along −z.
  const bf::Vector3 target(Clamp(from.x + vertical, minX, maxX), from.y, Clamp(from.z - horizontal, minZ, maxZ));
  r.setPosition(glm::mix(from, target, Fraction(bf::Time::deltaTime(), sensitivity)));
}

BF_COMPONENT(CameraMovement) {
  t.field("preGamePos", &CameraMovement::preGamePos);
  t.field("gamePlayPos", &CameraMovement::gamePlayPos);
  t.field("lerpSpeed", &CameraMovement::lerpSpeed);
  t.field("maxZ", &CameraMovement::maxZ);
  t.field("minZ", &CameraMovement::minZ);
  t.field("maxX", &CameraMovement::maxX);
  t.field("minX", &CameraMovement::minX);
  t.field("sensitivity", &CameraMovement::sensitivity);
  t.check([](const CameraMovement& c, bf::LoadContext& ctx, const std::string& path) {
    if (c.minX > c.maxX) ctx.Error(path + "/minX", "minX must not be above maxX");
    if (c.minZ > c.maxZ) ctx.Error(path + "/minZ", "minZ must not be above maxZ");
  });
}
