#pragma once
// Closed-form aiming of drag-free projectiles under gravity g (> 0, downward). Angles are
// elevations in degrees above the horizontal. A solution that is not a finite number counts as
// no solution.
#include "platform/core/math.h"

namespace ballistics {

// The launch velocity from start to end at elevation angle; false when the arc cannot get there.
bool VelocityForAngle(const bf::Vector3& start, const bf::Vector3& end, float angleDegrees, float g,
                      bf::Vector3& velocity);
// The low and high elevations that reach end at speed; both 0 and false when out of reach.
bool AnglesForSpeed(const bf::Vector3& start, const bf::Vector3& end, float speed, float g, float& lowDegrees,
                    float& highDegrees);
// The two launch velocities of length speed; zero vectors (and true) for a target straight above
// or below, zero vectors and false when out of reach.
bool VelocitiesForSpeed(const bf::Vector3& start, const bf::Vector3& end, float speed, float g,
                        bf::Vector3& low, bf::Vector3& high);
// The farthest horizontal reach onto the plane of world height planeY, and the elevation of that
// shot; −1 and 0 when the plane cannot be reached.
float FarthestReach(const bf::Vector3& start, float planeY, float speed, float g, float& angleDegrees);

inline constexpr float kSameSpot = 0.00001f;

}  // namespace ballistics
