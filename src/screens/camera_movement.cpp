#include "screens/camera_movement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/event_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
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
  bf::Camera* camera = gameObject().GetComponent<bf::Camera>();
  // A wide screen narrows the view to its horizontal limit and tilts down by what the narrowing
  // took off the bottom, so the nearest ground in sight stays where it was and the fight fills
  // the screen as much as it does on an upright one.
  const float fromField = camera ? camera->fieldOfView : 0.0f;
  float toField = fromField;
  if (camera && battleMaxHorizontalFieldOfView > 0) {
    const float aspect = static_cast<float>(bf::Screen::width()) / static_cast<float>(bf::Screen::height());
    const float limit = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(battleMaxHorizontalFieldOfView) * 0.5f) / aspect));
    toField = std::max(minFieldOfView, std::min(fromField, limit));
  }
  const float toPitch = (fromField - toField) * 0.5f;
  do {
    const float t = Fraction(bf::Time::deltaTime(), lerpSpeed);
    bf::Transform& self = transform();
    self.setPosition(glm::mix(self.position(), gamePlayPos, t));
    const bf::Vector3 angles = self.eulerAngles();
    const float pitch = Signed(angles.x);
    self.setEulerAngles(bf::Vector3(pitch + (toPitch - pitch) * t, angles.y, 0.0f));
    if (camera && toField != fromField) camera->fieldOfView += (toField - camera->fieldOfView) * t;
    co_await bf::NextFixedStep{};
    remaining -= bf::Time::deltaTime();
  } while (remaining > 0);
  battleStart = true;
}

void CameraMovement::Update() {
  if (!battleStart || _focusing) return;
  if (!_mainCamParent) return;
  const float horizontal = InputManager::Instance ? InputManager::Instance->horizontal : 0.0f;
  const float vertical = InputManager::Instance ? InputManager::Instance->vertical : 0.0f;
  // The unscaled clock: the view stays steerable in a slow-motion finish; a paused game (time
  // scale 0) holds it still.
  if (bf::Time::timeScale() > 0) Pan(horizontal, vertical, bf::Time::unscaledDeltaTime());
  ZoomFromInput();
}

bf::Vector3 CameraMovement::Clamped(const bf::Vector3& p) const {
  return bf::Vector3(Clamp(p.x, minX, maxX), p.y, Clamp(p.z, minZ, maxZ));
}

void CameraMovement::Pan(float horizontal, float vertical, float dt) {
  bf::Transform& rig = _mainCamParent->transform();
  // A rig that starts outside its rectangle is pulled in on the first panning frame.
  if (horizontal == 0 && vertical == 0) {
    rig.setPosition(Clamped(rig.position()));
    return;
  }
  // The view's own directions laid flat on the ground.
  bf::Vector3 ahead = transform().forward(), side = transform().right();
  ahead.y = 0;
  side.y = 0;
  if (glm::length(ahead) < 1e-4f || glm::length(side) < 1e-4f) return;
  const bf::Vector3 step = (glm::normalize(ahead) * vertical + glm::normalize(side) * horizontal) * (sensitivity * dt);
  rig.setPosition(Clamped(rig.position() + step));
}

void CameraMovement::Zoom(float factor) {
  bf::Camera* camera = gameObject().GetComponent<bf::Camera>();
  if (!camera || !(factor > 0)) return;
  camera->fieldOfView = Clamp(camera->fieldOfView * factor, minFieldOfView, maxFieldOfView);
}

void CameraMovement::ZoomFromInput() {
  if (const float notches = bf::Input::scrollDelta().y; notches != 0)
    if (bf::Camera* camera = gameObject().GetComponent<bf::Camera>())
      camera->fieldOfView = Clamp(camera->fieldOfView - notches * zoomPerNotch, minFieldOfView, maxFieldOfView);
  // Two fingers on the screen: spreading them zooms in, pinching zooms out.
  if (bf::Input::touchCount() != 2) {
    _pinchDistance = 0;
    return;
  }
  const std::vector<bf::Touch> fingers = bf::Input::touches();
  const float distance = glm::length(fingers[0].position - fingers[1].position);
  if (_pinchDistance > 1 && distance > 1) Zoom(_pinchDistance / distance);
  _pinchDistance = distance;
}

bf::Vector3 CameraMovement::ViewCentre() const {
  const bf::Vector3 eye = transform().position(), look = transform().forward();
  if (look.y < -0.05f) return eye + look * (-eye.y / look.y);
  return eye + look * 30.0f;
}

void CameraMovement::FocusOn(const bf::Vector3& point, float seconds, float zoom) {
  if (!_mainCamParent) return;
  StartCoroutine(Focus(point, seconds, zoom));
}

bf::Routine CameraMovement::Focus(bf::Vector3 point, float seconds, float zoom) {
  _focusing = true;
  bf::Camera* camera = gameObject().GetComponent<bf::Camera>();
  const float fromField = camera ? camera->fieldOfView : 0.0f;
  const float toField = Clamp(fromField * zoom, minFieldOfView, maxFieldOfView);
  const bf::Vector3 centre = ViewCentre();
  const bf::Vector3 fromRig = _mainCamParent ? _mainCamParent->transform().position() : bf::Vector3(0);
  const bf::Vector3 toRig = Clamped(fromRig + bf::Vector3(point.x - centre.x, 0, point.z - centre.z));
  float elapsed = 0;
  while (elapsed < seconds && _mainCamParent) {
    co_await bf::NextFrame{};
    if (bf::Time::timeScale() > 0) elapsed += bf::Time::unscaledDeltaTime();
    // Ease out: quick at first, settling on the point.
    const float left = 1.0f - std::min(elapsed / seconds, 1.0f);
    const float t = 1.0f - left * left;
    _mainCamParent->transform().setPosition(glm::mix(fromRig, toRig, t));
    if (camera) camera->fieldOfView = fromField + (toField - fromField) * t;
  }
  _focusing = false;
}

BF_COMPONENT(CameraMovement) {
  t.field("preGamePos", &CameraMovement::preGamePos);
  t.field("gamePlayPos", &CameraMovement::gamePlayPos);
  t.field("lerpSpeed", &CameraMovement::lerpSpeed, bf::Range::Above(0).AtMost(1000));
  t.field("maxZ", &CameraMovement::maxZ);
  t.field("minZ", &CameraMovement::minZ);
  t.field("maxX", &CameraMovement::maxX);
  t.field("minX", &CameraMovement::minX);
  t.field("sensitivity", &CameraMovement::sensitivity);
  t.field("minFieldOfView", &CameraMovement::minFieldOfView);
  t.field("maxFieldOfView", &CameraMovement::maxFieldOfView);
  t.field("battleMaxHorizontalFieldOfView", &CameraMovement::battleMaxHorizontalFieldOfView);
  t.field("zoomPerNotch", &CameraMovement::zoomPerNotch);
  t.check([](const CameraMovement& c, bf::LoadContext& ctx, const std::string& path) {
    if (c.minX > c.maxX) ctx.Error(path + "/minX", "minX must not be above maxX");
    if (c.minZ > c.maxZ) ctx.Error(path + "/minZ", "minZ must not be above maxZ");
    if (!(c.minFieldOfView > 0) || c.minFieldOfView > c.maxFieldOfView || c.maxFieldOfView >= 180)
      ctx.Error(path + "/minFieldOfView", "the fields of view must satisfy 0 < minFieldOfView <= maxFieldOfView < 180");
  });
}
