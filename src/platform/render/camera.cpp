/*
 * Turns a camera's pose and lens settings into view and projection matrices, and converts between
 * screen pixels and world points. Extent is the common base: the projection, the picking ray and
 * the world-to-screen conversion all take their picture edges from it, so what is drawn and what
 * is picked agree even with covered edges. A camera is in the renderer registry from Awake to
 * OnDestroy, and the static lookups filter that list for the ones that can draw now.
 */
#include "platform/render/camera.h"

#include "platform/render/renderer_registry.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace bf {

namespace {

// The engine's cameras that draw now: enabled, on an active object, not on their way out.
std::vector<Camera*> LiveCameras() {
  std::vector<Camera*> live;
  if (!Engine::exists()) return live;
  const RendererRegistry* registry = RendererRegistry::Find();
  if (!registry) return live;
  for (Camera* c : registry->cameras())
    if (c->enabled() && !c->destroyPending() && !c->gameObject().destroyPending() &&
        c->gameObject().activeInHierarchy()) live.push_back(c);
  return live;
}

}  // namespace

void Camera::Awake() { RendererRegistry::Add(*this); }
void Camera::OnDestroy() { RendererRegistry::Remove(*this); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : LiveCameras()) {
    if (c->CompareTag("MainCamera")) return c;
    // Remembered only as a fallback: a tagged camera later in the list still wins.
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allInDrawOrder() {
  std::vector<Camera*> cameras = LiveCameras();
  // The sort is stable, so cameras of equal depth keep their registry order from frame to frame.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

ViewExtent Camera::Extent(float screenWidth, float screenHeight) const {
  const float bottom = std::clamp(coveredBottom, 0.0f, screenHeight);
  // The top strip gets at most what the bottom one leaves: on 1000 pixels, a bottom of 700 cuts a
  // top of 500 down to 300.
  const float top = std::clamp(coveredTop, 0.0f, screenHeight - bottom);
  // At least one pixel stays framed, so a screen covered all over still has a view.
  const float framed = std::max(1.0f, screenHeight - bottom - top);
  // The field of view covers only the framed pixels, and the same scale carries on under the
  // strips. With 1000 pixels, 200 covered below and 90 degrees, framed is 800, perPixel 0.0025 and
  // centreY 600, so bottom is -1.5 and top 1, while pixel 200 lies at -1.
  const float perPixel = 2.0f * std::tan(glm::radians(fieldOfView) * 0.5f) / framed;
  const float centreY = bottom + framed * 0.5f;
  return {-perPixel * screenWidth * 0.5f, perPixel * screenWidth * 0.5f, -perPixel * centreY,
          perPixel * (screenHeight - centreY)};
}

// The world is x right, y up, z forward; the view space looks down -z, so z is flipped.
Matrix4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Built from position and rotation alone, so scaling the camera's object does not distort the
  // view.
  const Matrix4 worldToLocal = glm::inverse(glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation()));
  return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * worldToLocal;
}

Matrix4 Camera::projectionMatrix() const {
  const ViewExtent e = Extent(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float n = nearClipPlane;
  // Extents are tangents at unit distance; glm::frustum wants the edges on the near plane, hence
  // the factor n.
  return glm::frustum(e.left * n, e.right * n, e.bottom * n, e.top * n, n, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vector2& p) const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const ViewExtent e = Extent(w, h);
  // This point is in the camera's own space, where forward is +z, not in the flipped view space of
  // viewMatrix.
  const Vector3 local(e.left + (e.right - e.left) * p.x / w, e.bottom + (e.top - e.bottom) * p.y / h, 1.0f);
  Ray r;
  r.origin = transform().position();
  r.direction = glm::normalize(transform().rotation() * local);
  return r;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  // A point level with the camera has no projection and would divide by nearly zero. Points behind
  // it do get x and y, mirrored by the negative z, so callers must check z before using them.
  if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const ViewExtent e = Extent(w, h);
  return {(local.x / local.z - e.left) / (e.right - e.left) * w, (local.y / local.z - e.bottom) / (e.top - e.bottom) * h,
          local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  const Ray r = ScreenPointToRay({s.x, s.y});
  const Vector3 fwd = transform().forward();
  // s.z is depth along forward, but the ray is slanted, so the length is divided by the cosine: at
  // 60 degrees off axis, depth 10 lies 20 units along the ray.
  const float along = glm::dot(r.direction, fwd);
  return r.origin + r.direction * (along > 1e-6f ? s.z / along : s.z);
}

}  // namespace bf

BF_ENUM_NAMES(bf::CameraClearFlags, "SolidColor", "Depth", "Nothing");

BF_COMPONENT_NAMED(bf::Camera, Camera, "Camera") {
  t.field("fieldOfView", &bf::Camera::fieldOfView)
      .field("nearClipPlane", &bf::Camera::nearClipPlane)
      .field("farClipPlane", &bf::Camera::farClipPlane)
      .field("backgroundColor", &bf::Camera::backgroundColor)
      .field("depth", &bf::Camera::depth)
      .field("clearFlags", &bf::Camera::clearFlags)
      .field("coveredBottom", &bf::Camera::coveredBottom)
      .field("coveredTop", &bf::Camera::coveredTop)
      .check([](const bf::Camera& c, bf::LoadContext& ctx, const std::string& path) {
        // The tests are written as negated conditions so that a NaN is reported too.
        if (!(c.fieldOfView > 0 && c.fieldOfView < 180)) ctx.Error(path + "/fieldOfView", "must be between 0 and 180 degrees");
        if (!(c.nearClipPlane > 0)) ctx.Error(path + "/nearClipPlane", "must be greater than 0");
        if (!(c.farClipPlane > c.nearClipPlane)) ctx.Error(path + "/farClipPlane", "must be beyond nearClipPlane");
      });
}
