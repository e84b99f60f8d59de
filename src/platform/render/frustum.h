#pragma once
// The six planes of a view (perspective or orthographic), for leaving out what it cannot see.
#include "platform/core/math.h"

namespace bf {

class Frustum {
 public:
  // The planes of the volume that viewProjection maps into clip space.
  explicit Frustum(const Matrix4& viewProjection);
  bool IntersectsSphere(const Vector3& center, float radius) const;

 private:
  Vector4 planes_[6];  // xyz: inward normal, w: offset
};

// The world-space sphere around a mesh's bounds under a model matrix.
void BoundingSphere(const Matrix4& model, const Vector3& localCenter, float localRadius, Vector3& center, float& radius);

}  // namespace bf
