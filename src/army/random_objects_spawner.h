#pragma once
// Scatters scenery pieces at random over the battlefield at start-up.
#include <vector>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"

class RandomObjectsSpawner : public bf::Component {
 public:
  std::vector<bf::PrefabRef> objects;
  int objectsToSpawn = 0;
  void Start() override;

  // The scattered pieces stand at this height, over whole-number x in [−60, 44] and z in [−30, 29].
  static constexpr float kHeight = 7.9f;
};

// A rotation drawn uniformly over all orientations.
bf::Quaternion RandomRotation();
