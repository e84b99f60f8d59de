#pragma once
// Turns walkable triangles and obstacle volumes (all in world space) into a Detour navigation mesh
// with Recast. The build is a pure function of its input, so it can be tested and measured on its
// own and never depends on physics or rendering.
//
// One tile covers the whole battlefield. A battlefield is a few hundred metres at most, is built
// once when its scene activates and never changes while it is played, so tiles would buy nothing
// (no streaming, no local rebuilds) and would add seams that paths and the crowd must cross.
// The limits of a single tile (65,535 vertices) are far above what a flat field with a handful
// of obstacles produces; a bigger input is refused with a message rather than built wrong.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

class dtNavMesh;

namespace bf {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;    // the walkable area keeps this far from edges and obstacles
  float agentHeight = 2.0f;    // clearance needed above the ground
  float agentMaxSlope = 45.0f; // degrees
  float agentMaxClimb = 0.75f; // highest step walked up
  float cellSize = 0.2f;       // horizontal voxel size; the vertical one is half of it
};

// A volume cut out of the walkable area: a convex outline in the ground plane (x, z) between two
// heights. Any walkable ground inside it, or less than an agent's height below it, is removed.
struct NavObstacleVolume {
  std::vector<Vector2> outline;  // (x, z), convex, any winding
  float minY = 0, maxY = 0;
};

struct NavBuildInput {
  std::vector<Vector3> vertices;  // world space
  std::vector<int> triangles;     // three vertex indices a triangle
  std::vector<NavObstacleVolume> obstacles;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
  NavMeshPtr mesh;     // null when the build failed
  std::string error;   // why it failed
  int polygonCount = 0;
  int vertexCount = 0;
};

NavBuildResult BakeNavMesh(const NavBuildInput& input, const NavMeshBuildSettings& settings);

// The convex hull of points in the plane (for obstacle outlines), counter-clockwise.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);

}  // namespace bf
