#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace bf {

Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : Engine::current().FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allInDrawOrder() {
  std::vector<Camera*> cameras;
  if (!Engine::exists()) return cameras;
  for (Camera* c : Engine::current().FindObjectsOfType<Camera>())
    if (c->enabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

// The world is x right, y up, z forward; the view space looks down -z, so z is flipped.
Matrix4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const Matrix4 worldToLocal = glm::inverse(glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation()));
  return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * worldToLocal;
}

Matrix4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vector2& p) const {
  const float ndcX = 2.0f * p.x / static_cast<float>(Screen::width()) - 1.0f;
  const float ndcY = 2.0f * p.y / static_cast<float>(Screen::height()) - 1.0f;
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vector3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
  Ray r;
  r.origin = transform().position();
  r.direction = glm::normalize(transform().rotation() * local);
  return r;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
  const float ndcX = local.x / (local.z * tanHalf * aspect());
  const float ndcY = local.y / (local.z * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  const Ray r = ScreenPointToRay({s.x, s.y});
  const Vector3 fwd = transform().forward();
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
      .check([](const bf::Camera& c, bf::LoadContext& ctx, const std::string& path) {
        if (!(c.fieldOfView > 0 && c.fieldOfView < 180)) ctx.Error(path + "/fieldOfView", "must be between 0 and 180 degrees");
        if (!(c.nearClipPlane > 0)) ctx.Error(path + "/nearClipPlane", "must be greater than 0");
        if (!(c.farClipPlane > c.nearClipPlane)) ctx.Error(path + "/farClipPlane", "must be beyond nearClipPlane");
      });
}
