/*
 * Watches the screen size and the strips covered at its top and bottom; when one of them changes,
 * it hands the strips to the camera and frames the field anew. Framing fixes the rotation first,
 * then bisects for the nearest distance at which the four corners of the field project into the
 * free part of the screen. The field's bounds come from the sandbox army's rules.
 */
#include "screens/sandbox/sandbox_camera.h"

#include <algorithm>
#include <array>

#include "army/sandbox/sandbox_army.h"
#include "battle/unit_body.h"
#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/screen_covers.h"

void SandboxCamera::LateUpdate() {
  bf::Camera* camera = gameObject().GetComponent<bf::Camera>();
  if (!camera) return;
  const bf::CoveredEdges edges = bf::ScreenCovers::Get().Edges();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // The bottom panel counts only in portrait. Its height is in canvas units: at a scale factor of
  // 2, a height of 100 covers 200 pixels.
  const float bottom = edges.bottom + (bf::Screen::portrait() ? panelBottom * scale : 0);
  const float top = edges.top + panelTop * scale;
  if (bf::Screen::width() == _width && bf::Screen::height() == _height && bottom == _bottom && top == _top) return;
  _width = bf::Screen::width();
  _height = bf::Screen::height();
  _bottom = bottom;
  _top = top;
  camera->coveredBottom = bottom;
  camera->coveredTop = top;
  Frame();
}

void SandboxCamera::Frame() {
  bf::Camera* camera = gameObject().GetComponent<bf::Camera>();
  const SandboxRules* rules = SandboxArmy::Instance ? SandboxArmy::Instance->rules() : nullptr;
  if (!camera || !rules) return;
  const float cx = (rules->minX + rules->maxX) * 0.5f, cz = (rules->minZ + rules->maxZ) * 0.5f;
  float groundY = 0;
  // A ray straight down from height 100 finds the floor under the field's centre; without a hit
  // the floor is taken to lie at height 0.
  if (auto hit = unit_body::RaycastPoint(bf::Vector3(cx, 100, cz), bf::Vector3(0, -1, 0),
                                         SandboxArmy::Instance->GroundMask()))
    groundY = hit->y;
  const bf::Vector3 centre(cx, groundY, cz);
  // Portrait looks down the field from the blue end (towards -x); landscape across it (towards -z).
  const float yaw = bf::Screen::portrait() ? -90.0f : 180.0f;
  bf::Transform& t = transform();
  t.setRotation(bf::QuaternionFromEuler(bf::Vector3(pitch, yaw, 0)));
  const bf::Vector3 forward = t.rotation() * bf::Vector3(0, 0, 1);
  const std::array<bf::Vector3, 4> corners{
      bf::Vector3(rules->minX, groundY, rules->minZ), bf::Vector3(rules->minX, groundY, rules->maxZ),
      bf::Vector3(rules->maxX, groundY, rules->minZ), bf::Vector3(rules->maxX, groundY, rules->maxZ)};
  const float w = static_cast<float>(bf::Screen::width()), h = static_cast<float>(bf::Screen::height());
  const float margin = 0.02f * std::min(w, h);
  // The part of the screen the field is framed in; beside a side panel the camera moves sideways
  // so the field's centre shows in the middle of that part.
  const float left = margin, right = (bf::Screen::portrait() ? w : w * (1 - sidePanelShare)) - margin;
  const bf::Vector3 across = t.rotation() * bf::Vector3(1, 0, 0);
  auto place = [&](float distance) {
    t.setPosition(centre - forward * distance);
    const float x0 = camera->WorldToScreenPoint(centre).x;
    t.setPosition(centre - forward * distance + across);
    const float x1 = camera->WorldToScreenPoint(centre).x;
    // A step of one unit sideways moves the centre's image by x1 - x0 pixels. If it shows at 500,
    // the step brings it to 480 and the middle is 400, the shift is (400 - 500) / -20 = 5 units.
    const float shift = x1 != x0 ? ((left + right) * 0.5f - x0) / (x1 - x0) : 0;
    t.setPosition(centre - forward * distance + across * shift);
  };
  // Testing a distance also moves the camera there, so the last call decides where it stands.
  auto fits = [&](float distance) {
    place(distance);
    for (const bf::Vector3& corner : corners) {
      const bf::Vector3 p = camera->WorldToScreenPoint(corner);
      if (p.z <= 0 || p.x < left || p.x > right || p.y < camera->coveredBottom + margin ||
          p.y > h - camera->coveredTop - margin)
        return false;
    }
    return true;
  };
  // The nearest distance that still shows the whole field.
  float nearer = 5, farther = 2000;
  if (!fits(farther)) return;
  // farther holds a distance that fits throughout the search, while nearer closes in on it from
  // below.
  for (int i = 0; i < 40; ++i) {
    const float mid = (nearer + farther) * 0.5f;
    if (fits(mid)) {
      farther = mid;
    } else {
      nearer = mid;
    }
  }
  // The last distance tried may have been one that did not fit, so the camera goes back to the
  // best one.
  fits(farther);
}

BF_COMPONENT(SandboxCamera) {
  t.field("canvas", &SandboxCamera::canvas)
      .field("panelTop", &SandboxCamera::panelTop)
      .field("panelBottom", &SandboxCamera::panelBottom)
      .field("sidePanelShare", &SandboxCamera::sidePanelShare)
      .field("pitch", &SandboxCamera::pitch);
}
