#pragma once
// One pool declared in the scene: its name, the template it holds copies of, and how many copies
// it makes up front.
#include <string>

#include "platform/assets/prefab.h"
#include "platform/assets/registry.h"

struct PoolIdentifier {
  std::string poolName;
  bf::PrefabRef objectToPool;
  int startingPoolNumber = 0;
};

BF_RECORD_CODEC(PoolIdentifier);
