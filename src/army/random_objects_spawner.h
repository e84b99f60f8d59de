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

// Marks a scenery template (a rock) that may lie at any angle; every other piece stands upright.
class LiesAtAnyAngle : public bf::Component {};

// A rotation drawn uniformly over all orientations.
bf::Quaternion RandomRotation();
// The turn about the vertical axis that points the forward axis where `orientation` points it
// (seen from above), so an upright piece keeps the same uniformly spread heading.
bf::Quaternion UprightTurn(const bf::Quaternion& orientation);
