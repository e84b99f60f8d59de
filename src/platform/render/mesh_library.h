#pragma once
// The procedural low-poly shapes that models are built from, by name. Sizes follow the usual
// engine primitives so templates read naturally:
//   "box" (alias "cube")  1 × 1 × 1, centred
//   "sphere"              diameter 1 (a faceted icosphere)
//   "capsule"             diameter 1, height 2, along y
//   "cylinder"            diameter 1, height 2, along y
//   "cone"                base diameter 1 at y = -0.5, tip at y = 0.5
//   "pyramid"             square base 1 × 1 at y = -0.5, apex at y = 0.5
//   "wedge"               a 1 × 1 × 1 ramp: full height at the back (-z), zero at the front (+z)
//   "hexagon"             a hexagonal prism, diameter 1, height 1
//   "plane"               10 × 10 in x–z facing +y, texture coordinates 0–1 across it
//   "grid"                the same plane cut into 1 × 1 cells, texture coordinates 0–10
//   "quad"                1 × 1 in x–y facing -z (towards a camera that looks along +z)
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh_data.h"

namespace bf {

// nullptr when there is no shape of that name.
const MeshData* FindMesh(std::string_view name);
// Every name FindMesh knows, aliases included, sorted.
std::vector<std::string> MeshNames();

}  // namespace bf
