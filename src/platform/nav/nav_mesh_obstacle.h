#pragma once
// Something agents walk around: a box (`center`, `size`) or an upright cylinder (`center`,
// `radius`, `height`), in the object's local space. Obstacles present when the navigation mesh is
// built are cut out of it (with the agent radius around them); ones added later are not.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/nav/nav_mesh_builder.h"

namespace bf {

enum class NavMeshObstacleShape { Box, Cylinder };

class NavMeshObstacle : public Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 1.0f;

  // The volume in world space, from the object's current pose.
  NavObstacleVolume WorldVolume() const;
};

}  // namespace bf
