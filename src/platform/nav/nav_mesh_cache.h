#pragma once
// Battles on one battlefield bake the same navigation mesh again and again: a balance run or a
// benchmark fights hundreds of battles in one process, and Recast's bake is the largest part of
// loading a level. The last few meshes baked are kept as Detour's tile data, under the exact bytes
// of their input and settings. A build with the same bytes copies that data into a fresh mesh,
// which Detour reads exactly as it read the first, so paths and battles come out the same.
#include <cstddef>

#include "platform/nav/nav_mesh_builder.h"

namespace bf {

// BakeNavMesh, or a copy of the mesh it made last time for the very same input and settings.
// Failed builds are not kept: their message is given again each time.
NavBuildResult BakeNavMeshKept(const NavBuildInput& input, const NavMeshBuildSettings& settings);

// How many meshes are kept and what their data takes, for tests and benchmarks.
struct KeptNavMeshes {
  size_t count = 0;
  size_t bytes = 0;
};
KeptNavMeshes KeptNavMeshFigures();
void ForgetKeptNavMeshes();

}  // namespace bf
