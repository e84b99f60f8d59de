#pragma once
// A small bar over a wounded unit, turned to face the camera: a dark back and a fill in the
// unit's side colour whose length is the share of life left. It is hidden while the unit has
// its full life and gone once the unit is dead. The bar's objects are made at the first wound,
// so a unit that is never hurt costs one test a frame.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Character;

class HealthBar : public bf::Component {
 public:
  static constexpr float kWidth = 1.2f;
  static constexpr float kThickness = 0.16f;
  static constexpr float kBorder = 0.05f;

  // The life the bar measures against: the unit's life when it took the field.
  float fullLives = 0;
  // Height of the bar's centre over the unit's feet.
  float height = 2.6f;

  // Follows `unit`; the height is taken from its collider.
  void Watch(Character& unit);
  void LateUpdate() override;

  // True while the bar is on screen.
  bool shown() const;
  // The share of the bar that is filled, 0 to 1.
  float fill() const { return fill_; }
  bf::GameObject* bar() const { return bar_.get(); }

 private:
  void build();

  bf::Handle<Character> unit_;
  bf::Handle<bf::GameObject> bar_;
  bf::Handle<bf::GameObject> fillPart_;
  float fill_ = 1;
};
