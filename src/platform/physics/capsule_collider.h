#pragma once
#include "platform/physics/collider.h"

namespace bf {

// A capsule along one local axis. height is the whole length, caps included; a height below
// twice the radius makes a sphere. The axis scale stretches the height, the larger of the other
// two scale factors the radius.
class CapsuleCollider : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  float height = 2.0f;
  Direction direction = Direction::Y;

  btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
  ShapeKey shapeKey() const override { return {{radius, height, static_cast<float>(direction), 0}}; }
};

}  // namespace bf
