#pragma once
// Frames the placement view on the screen the player holds: the camera looks at the field from
// the pitch nearest its own at which the grid's cells come out at least `minCellDp` wide,
// standing as close as it can while every cell, the soldiers standing on them and the whole enemy
// army stay in sight above the banner, below the top bar and clear of the controls. A steeper
// look evens out the rows (an upright phone is short of width); a flatter one shortens the field
// (a phone on its side is short of height). Where no pitch reaches the width, it takes the one
// that comes closest. It frames again
// whenever the screen, its covered edges, its density or the armies change, and leaves the camera
// alone from the start of the battle until the next placement.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class PlacementFraming : public bf::Component {
 public:
  float minCellDp = 48;      // narrowest cell, density-independent pixels (160 per inch)
  float flattestPitch = 26;  // degrees: below it the cells grow too thin to tap
  float steepestPitch = 56;  // degrees: beyond it the enemy army is seen from above, not faced
  float topBarShare = 0.1f;  // of the screen's height, the coins and level title along the top
  float marginDp = 2;        // between what must be seen and the edges of the free area

  void Start() override;
  void LateUpdate() override;

  // The narrowest cell of the grid on the screen as framed now, in pixels (0 without a grid).
  float NarrowestCellPixels() const;
  // Frames now, whatever changed.
  void Frame();

 private:
  struct Scene;  // what must stay in sight, gathered once per framing
  bool Fits(const Scene& scene) const;
  void Centre(const Scene& scene, float centreX);
  void Place(float pitch, float distance, const bf::Vector3& target);
  uint64_t Signature() const;

  float yaw_ = 0, ownPitch_ = 0, fieldOfView_ = 0;
  bool started_ = false;
  uint64_t framedFor_ = 0;
};
