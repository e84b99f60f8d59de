/*
 * Extracts six planes from a view-projection matrix and tests spheres against them, with a helper
 * that moves a mesh's bounding sphere into the world.
 */
#include "platform/render/frustum.h"

#include <algorithm>

namespace bf {

Frustum::Frustum(const Matrix4& m) {
  // Rows of the matrix combined: a point is inside when -w <= x, y, z <= w in clip space.
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_[0] = row3 + row0;
  planes_[1] = row3 - row0;
  planes_[2] = row3 + row1;
  planes_[3] = row3 - row1;
  planes_[4] = row3 + row2;
  planes_[5] = row3 - row2;
  for (Vector4& p : planes_) {
    const float length = glm::length(Vector3(p));
    // Dividing the offset along with the normal makes the plane equation give a true distance,
    // which can be compared with a radius.
    if (length > 0) p /= length;
  }
}

bool Frustum::IntersectsSphere(const Vector3& center, float radius) const {
  // Errs towards keeping: a sphere outside near a corner may still pass.
  for (const Vector4& p : planes_)
    if (glm::dot(Vector3(p), center) + p.w < -radius) return false;
  return true;
}

void BoundingSphere(const Matrix4& model, const Vector3& localCenter, float localRadius, Vector3& center, float& radius) {
  center = Vector3(model * Vector4(localCenter, 1.0f));
  // The largest axis scale keeps the sphere around a mesh stretched unevenly.
  const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
  radius = localRadius * scale;
}

}  // namespace bf
