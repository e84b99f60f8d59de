#pragma once
// The level catalogue: the fixed sequence of levels, each the enemy army to face, the player's
// battle-coin budget and the scene it is played in. Shipped as the data asset "Level data".
#include <string>
#include <vector>

#include "platform/assets/prefab.h"
#include "platform/assets/registry.h"

struct EnemyArmyLevel {
  // Side of the enemy formation (gridSize × gridSize slots); it does not size the player's grid.
  int gridSize = 0;
  // One enemy template per slot, row after row; an empty entry leaves its slot empty.
  std::vector<bf::PrefabRef> units;
  int playerCoins = 0;
  std::string scene;
};
BF_RECORD_CODEC(EnemyArmyLevel);

class LevelData : public bf::DataAsset {
 public:
  std::vector<EnemyArmyLevel> levels;
  // Authoring aids; the game reads none of them.
  int armyToEdit = 0;
  std::vector<std::string> customEnemyImages;
  bool customImages = false;
};
