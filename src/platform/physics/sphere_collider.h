#pragma once
#include "platform/physics/collider.h"

namespace bf {

// The radius grows with the largest of the object's three scale factors.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
  ShapeKey shapeKey() const override { return {{radius, 0, 0, 0}}; }
};

}  // namespace bf
