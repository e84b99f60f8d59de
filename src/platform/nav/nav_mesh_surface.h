#pragma once
// The walkable ground of a scene. Either a box (`size` and `center` in the object's local space,
// whose top face is walked on) or, for uneven ground, a triangle mesh (`vertices` in local space
// and `triangles`, three vertex indices each). The settings say which agents the mesh is built
// for; with several surfaces in a scene the strictest of their settings counts.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/nav/nav_mesh_builder.h"

namespace bf {

class NavMeshSurface : public Component {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{0, 0, 0};
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxSlope = 45.0f;
  float agentMaxClimb = 0.75f;
  float cellSize = 0.2f;

  void OnEnable() override;
  void OnDisable() override;

  // What is wrong with the fields ("" when nothing), as "field: what".
  std::string Problem() const;
  // Appends this surface's ground in world space. Triangles facing down are turned over: the
  // ground is walked on from above, whatever winding its data was written in.
  void AppendGeometry(NavBuildInput& input) const;
  NavMeshBuildSettings Settings() const;
};

}  // namespace bf
