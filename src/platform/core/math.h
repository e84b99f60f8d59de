#pragma once
// Vectors are three floats in world units with y up; +z is forward, +x is right.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bf {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees, applied z first, then x, then y (about the world axes).
Quaternion QuaternionFromEuler(const Vector3& degrees);
// Euler angles in degrees (each in [0, 360)) that QuaternionFromEuler turns back into q.
Vector3 EulerFromQuaternion(const Quaternion& q);
// Rotation whose forward (+z) axis points along direction, with up as close to upHint as it can be.
Quaternion LookRotation(const Vector3& direction, const Vector3& upHint = Vector3(0, 1, 0));

inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kRight{1, 0, 0};

}  // namespace bf

namespace bf {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle in screen pixels (or interface units): x, y is the lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace bf
