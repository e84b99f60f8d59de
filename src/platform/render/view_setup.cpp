/*
 * Builds a ViewSetup either from a camera or from an eye and a target. Both ways fill the
 * matrices, the axes and the edge tangents together, so code that works from the tangents, such as
 * the shadow fit, sees the same volume as the projection.
 */
#include "platform/render/view_setup.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"

namespace bf {

ViewSetup ViewSetup::FromCamera(const Camera& camera, float aspect) {
  ViewSetup v;
  const Transform& t = camera.transform();
  v.view = camera.viewMatrix();
  // The covered edges are screen pixels: the picture has the screen's height and this aspect.
  const float height = static_cast<float>(Screen::height());
  const ViewExtent e = camera.Extent(height * aspect, height);
  const float n = camera.nearClipPlane;
  // Extents are tangents, so multiplying by the near distance gives the edges on the near plane:
  // 0.5 at a near clip of 0.3 becomes 0.15.
  v.projection = glm::frustum(e.left * n, e.right * n, e.bottom * n, e.top * n, n, camera.farClipPlane);
  v.tanLeft = e.left;
  v.tanRight = e.right;
  v.tanBottom = e.bottom;
  v.tanTop = e.top;
  v.eye = t.position();
  v.right = t.right();
  v.up = t.up();
  v.forward = t.forward();
  v.fieldOfView = camera.fieldOfView;
  v.aspect = aspect;
  v.nearClip = camera.nearClipPlane;
  v.farClip = camera.farClipPlane;
  v.clearColor = camera.clearFlags == CameraClearFlags::SolidColor;
  v.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
  v.background = camera.backgroundColor;
  return v;
}

ViewSetup ViewSetup::LookingAt(const Vector3& eye, const Vector3& target, float fieldOfView, float aspect, float nearClip,
                               float farClip) {
  // The clear flags and background keep the struct's defaults.
  ViewSetup v;
  const Quaternion rotation = LookRotation(target - eye);
  // The same frame as a camera's: x right, y up, z forward, seen down -z.
  const Matrix4 worldToLocal = glm::inverse(glm::translate(Matrix4(1), eye) * glm::mat4_cast(rotation));
  // The flip turns a point 5 units ahead from z = 5 to z = -5, the side the projection looks
  // towards.
  v.view = glm::scale(Matrix4(1), Vector3(1, 1, -1)) * worldToLocal;
  v.projection = glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
  // A field of view of 60 degrees gives about 0.577, so an aspect of 2 spans about -1.155 to 1.155
  // across.
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  v.tanLeft = -tanHalf * aspect;
  v.tanRight = tanHalf * aspect;
  v.tanBottom = -tanHalf;
  v.tanTop = tanHalf;
  v.eye = eye;
  v.right = rotation * kRight;
  v.up = rotation * kUp;
  v.forward = rotation * kForward;
  v.fieldOfView = fieldOfView;
  v.aspect = aspect;
  v.nearClip = nearClip;
  v.farClip = farClip;
  return v;
}

}  // namespace bf
