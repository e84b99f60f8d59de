#pragma once
// Scatters scenery pieces at random over the battlefield at start-up, around the armies' lane.
#include <vector>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"

class RandomObjectsSpawner : public bf::Component {
 public:
  std::vector<bf::PrefabRef> objects;
  int objectsToSpawn = 0;
  // The lane the armies stand and fight in, kept clear: a piece drawn within laneHalfWidth of
  // the field's centre line between laneFromX and laneToX moves out sideways by that width, so no
  // tree stands in the grid or hides a fight. A half width of 0 keeps no lane.
  float laneFromX = 0, laneToX = 0, laneHalfWidth = 0;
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
