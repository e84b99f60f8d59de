#pragma once
// Give the ground (GroundColorManager) or the terrain (Terrain) one of several looks, chosen at
// random at start-up, on the mesh renderer of the component's own object.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

class GroundColorManager : public bf::Component {
 public:
  std::vector<bf::Material> materials;
  void Start() override;
};

class Terrain : public bf::Component {
 public:
  std::vector<bf::Material> terrainColors;
  void Start() override;
  void Update() override {}
};
