#pragma once
// What the sandbox lets a player field: every unit kind by name with its template and its side,
// and the part of the battlefield that units may stand on, split at a line across the field
// into the player's half (towards the camera, larger x) and the orcs' half. Shipped as the data
// asset "Sandbox rules"; the sandbox screen, setup files and `simulate --setup` all read it.
#include <string>
#include <vector>

#include "battle/character_enums.h"
#include "platform/assets/prefab.h"
#include "platform/assets/registry.h"

struct SandboxKind {
  std::string name;  // what setup files and the kind picker call it ("Orc Archer")
  bf::PrefabRef unit;
  CharacterFaction side = CharacterFaction::Player;
};
BF_RECORD_CODEC(SandboxKind);

class SandboxRules : public bf::DataAsset {
 public:
  static constexpr const char* kAssetName = "Sandbox rules";

  std::vector<SandboxKind> kinds;
  // The field's rectangle on the ground, world x and z.
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  // Player units stand at x above it, orcs below.
  float midline = 0;

  const SandboxKind* FindKind(const std::string& name) const;
  int KindIndex(const std::string& name) const;  // -1 when unknown
  // The x range of one side's half.
  float HalfMinX(CharacterFaction side) const { return side == CharacterFaction::Player ? midline : minX; }
  float HalfMaxX(CharacterFaction side) const { return side == CharacterFaction::Player ? maxX : midline; }
};
