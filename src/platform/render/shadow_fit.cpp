/*
 * Fits the light's orthographic box to the slice of the view between its near plane and the shadow
 * distance. The slice's eight corners give a centre and a radius, and a sphere is used so the
 * box's size does not depend on which way the camera faces.
 */
#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace bf {

ShadowFit FitShadowProjection(const ViewSetup& view, const LightSetup& light) {
  const float nearD = view.nearClip;
  // Keeps the slice at least 0.1 deep even when the shadow distance is shorter than the near clip.
  const float farD = std::max(nearD + 0.1f, std::min(view.farClip, light.shadowDistance));
  Vector3 corners[8];
  int n = 0;
  for (float d : {nearD, farD})
    for (float sx : {view.tanLeft, view.tanRight})
      for (float sy : {view.tanBottom, view.tanTop})
        corners[n++] = view.eye + view.forward * d + view.right * (sx * d) + view.up * (sy * d);
  Vector3 center(0);
  for (const Vector3& c : corners) center += c;
  center /= 8.0f;
  float radius = 0;
  for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - center));
  // A radius in whole steps, and a centre moved in whole texels, keep shadow edges from
  // crawling as the camera pans.
  radius = std::ceil(radius * 4.0f) / 4.0f;

  const Vector3 dir = glm::normalize(light.direction);
  // With a nearly vertical light, world up would be almost parallel to dir and lookAt could not
  // build a sideways axis.
  const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Matrix4 lightView = glm::lookAt(Vector3(0), dir, up);
  Vector3 c = Vector3(lightView * Vector4(center, 1.0f));
  // A radius of 10 at resolution 1000 gives texels 0.02 wide.
  const float texel = 2.0f * radius / static_cast<float>(std::max(1, light.shadowResolution));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float depth = -c.z;  // distance of the centre along the light
  constexpr float kReachTowardsLight = 100.0f;
  const float nearPlane = depth - radius - kReachTowardsLight, farPlane = depth + radius;
  ShadowFit fit;
  fit.viewProjection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearPlane, farPlane) * lightView;
  fit.texelDepth = texel / (farPlane - nearPlane);
  return fit;
}

}  // namespace bf
