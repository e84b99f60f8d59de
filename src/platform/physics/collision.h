#pragma once
// What a component is told when its object's collider touches another solid collider.
#include <vector>

#include "platform/core/math.h"

namespace bf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};   // points from the other collider towards this one
  float separation = 0;      // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Seen from one side of a contact: "other" is always the collider that was touched.
// The pointers are valid for the duration of the call that receives the collision.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its rigidbody, or null for a static collider
  Transform* transform = nullptr;
  // Velocity of the other body minus this one's, just before the step that saw the contact.
  Vector3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int index) const {
    return index >= 0 && index < contactCount() ? contacts[static_cast<size_t>(index)] : ContactPoint{};
  }
};

}  // namespace bf
