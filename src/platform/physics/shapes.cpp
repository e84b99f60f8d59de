// The Bullet shapes of the box, sphere and capsule colliders, at the object's world scale.
#include <algorithm>

#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bf {

namespace {
constexpr float kSmallest = 1e-4f;

// Bullet keeps a margin inside convex shapes; thin boxes get a thinner one.
void FitMargin(btConvexInternalShape& shape, float smallestHalfExtent) {
  shape.setMargin(std::min(0.04f, std::max(smallestHalfExtent * 0.2f, 1e-5f)));
}
}  // namespace

btCollisionShape* BoxCollider::CreateShape(const Vector3& lossyScale) const {
  const Vector3 half = glm::max(glm::abs(size * lossyScale) * 0.5f, Vector3(kSmallest));
  auto* shape = new btBoxShape(detail::ToBt(half));
  FitMargin(*shape, std::min({half.x, half.y, half.z}));
  return shape;
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& lossyScale) const {
  const float scale = std::max({lossyScale.x, lossyScale.y, lossyScale.z});
  return new btSphereShape(std::max(std::fabs(radius) * scale, kSmallest));
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& s) const {
  const int axis = std::clamp(static_cast<int>(direction), 0, 2);
  const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = std::max(std::fabs(radius) * across, kSmallest);
  // Bullet measures the straight part between the two cap centres.
  const float straight = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
  if (axis == 0) return new btCapsuleShapeX(r, straight);
  if (axis == 2) return new btCapsuleShapeZ(r, straight);
  return new btCapsuleShape(r, straight);
}

}  // namespace bf
