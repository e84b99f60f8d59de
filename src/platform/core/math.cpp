/*
 * Converts between Euler degrees, quaternions and facing directions. Both Euler functions must
 * keep the same order, Ry * Rx * Rz, because the second reads its angles from particular terms of
 * that product. Angles come back wrapped to [0, 360).
 */
#include "platform/core/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/portable_math.h"

namespace bf {

Quaternion QuaternionFromEuler(const Vector3& deg) {
  const Vector3 r = glm::radians(deg);
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

namespace {
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // As a float, -0.00001 + 360 rounds to 360 itself, so the top end folds to 0.
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

Vector3 EulerFromQuaternion(const Quaternion& qIn) {
  // R = Ry * Rx * Rz; read the angles back from the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row].
  const float r12 = m[2][1];  // row 1, col 2 = -sin(x)
  float x, y, z;
  const float sx = -r12;
  if (std::fabs(sx) < 0.99999f) {
    x = portable::asin(sx);
    y = portable::atan2(m[2][0], m[2][2]);  // r02, r22
    z = portable::atan2(m[0][1], m[1][1]);  // r10, r11
  } else {
    // Gimbal lock: put everything into y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // Here y and z turn about the same axis; with z taken as 0 the first column is (cos y, 0, -sin
    // y).
    y = portable::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& direction, const Vector3& upHint) {
  if (glm::dot(direction, direction) < 1e-12f) return Quaternion(1, 0, 0, 0);
  const Vector3 f = glm::normalize(direction);
  Vector3 up = upHint;
  // A hint parallel to f would give a zero cross product, which can't be normalized. Looking
  // straight up, f.y is 1, so forward stands in.
  if (std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::fabs(f.y) < 0.9f ? kUp : kForward;
  const Vector3 r = glm::normalize(glm::cross(up, f));
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace bf
