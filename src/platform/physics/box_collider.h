#pragma once
#include "platform/physics/collider.h"

namespace bf {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};  // local size before the object's scale

  btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
  ShapeKey shapeKey() const override { return {{size.x, size.y, size.z, 0}}; }
};

}  // namespace bf
