/*
 * Solves drag-free flight by splitting the path to the target into a horizontal distance, a
 * horizontal direction and a height difference. Outputs are cleared before solving, so a failed
 * call never leaves old values behind.
 */
#include "battle/ballistics.h"

#include <cmath>

#include "platform/core/portable_math.h"

namespace ballistics {
namespace {

// Degrees per radian: divide to get radians, multiply to get degrees.
constexpr float kDegrees = 57.29577951308232f;

struct Span {
  float d;        // horizontal distance
  bf::Vector3 u;  // horizontal unit direction
  float h;        // height of end above start
};

Span Between(const bf::Vector3& start, const bf::Vector3& end) {
  const bf::Vector3 flat(end.x - start.x, 0, end.z - start.z);
  const float d = std::sqrt(flat.x * flat.x + flat.z * flat.z);
  // A target straight above or below has no horizontal direction; zero avoids dividing by zero.
  return {d, d > 0 ? flat / d : bf::Vector3(0, 0, 0), end.y - start.y};
}

bool Finite(const bf::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool VelocityForAngle(const bf::Vector3& start, const bf::Vector3& end, float angleDegrees, float g,
                      bf::Vector3& velocity) {
  velocity = bf::Vector3(0, 0, 0);
  const Span s = Between(start, end);
  const float tanTheta = bf::portable::tan(angleDegrees / kDegrees);
  // How far the straight aiming line passes above the target, which gravity must take away in
  // flight. At distance 10, level, 45 degrees and g 10, it is 10; the horizontal speed is
  // sqrt(1000 / 20), about 7.07, and the launch speed 10.
  const float lift = s.d * tanTheta - s.h;
  // An aim at or below the target cannot drop onto it; the negated test also refuses NaN.
  if (!(lift > 0)) return false;
  const float horizontal = std::sqrt(g * s.d * s.d / (2 * lift));
  const bf::Vector3 v = horizontal * s.u + bf::Vector3(0, horizontal * tanTheta, 0);
  if (!Finite(v)) return false;
  velocity = v;
  return true;
}

bool AnglesForSpeed(const bf::Vector3& start, const bf::Vector3& end, float speed, float g, float& lowDegrees,
                    float& highDegrees) {
  lowDegrees = highDegrees = 0;
  const Span s = Between(start, end);
  const float v2 = speed * speed;
  // Discriminant of the quadratic in the tangent of the elevation. Speed 10, g 10 and a level
  // distance of 10 give 0, so both angles meet at 45 degrees.
  const float root = v2 * v2 - g * (g * s.d * s.d + 2 * s.h * v2);
  if (root < 0) return false;
  const float sq = std::sqrt(root);
  const float low = bf::portable::atan((v2 - sq) / (g * s.d)) * kDegrees;
  const float high = bf::portable::atan((v2 + sq) / (g * s.d)) * kDegrees;
  if (!std::isfinite(low) || !std::isfinite(high)) return false;
  lowDegrees = low;
  highDegrees = high;
  return true;
}

bool VelocitiesForSpeed(const bf::Vector3& start, const bf::Vector3& end, float speed, float g,
                        bf::Vector3& low, bf::Vector3& high) {
  low = high = bf::Vector3(0, 0, 0);
  const Span s = Between(start, end);
  // Must precede the angle formulas, which divide by the distance.
  if (s.d <= kSameSpot) return true;
  float lowDegrees = 0, highDegrees = 0;
  if (!AnglesForSpeed(start, end, speed, g, lowDegrees, highDegrees)) return false;
  auto along = [&](float degrees) {
    const float a = degrees / kDegrees;
    return speed * (std::cos(a) * s.u + bf::Vector3(0, std::sin(a), 0));
  };
  low = along(lowDegrees);
  high = along(highDegrees);
  return true;
}

float FarthestReach(const bf::Vector3& start, float planeY, float speed, float g, float& angleDegrees) {
  angleDegrees = 0;
  // The squared speed left at the plane's height; not positive means the plane is too high. Speed
  // 10, g 10 and a start 15 above give q 400, reach 20 and about 26.6 degrees.
  const float q = speed * speed + 2 * g * (start.y - planeY);
  if (!(q > 0)) return -1;
  const float root = std::sqrt(q);
  const float reach = (speed / g) * root;
  const float angle = bf::portable::atan(speed / root) * kDegrees;
  if (!std::isfinite(reach) || !std::isfinite(angle)) return -1;
  angleDegrees = angle;
  return reach;
}

}  // namespace ballistics
