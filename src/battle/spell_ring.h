#pragma once
// A spell's area drawn on the ground: a flat disc in the spell's colour that spreads out to the
// spell's radius in a blink and fades while the particles play, so a player sees at a glance
// what a cast reached and which kind it was (green heal, yellow stun, ...). Sits on a child of an
// effect template with a flat disc renderer; the casting spell tells it its radius.
#include "platform/core/component.h"

class SpellRing : public bf::Component {
 public:
  float radius = 3;          // world units; replaced by the spell's own when it has one
  float growSeconds = 0.3f;  // from a fifth of the radius to all of it
  float lifetime = 1.2f;     // until fully faded
  float startAlpha = 0.55f;

  void Start() override;
  void Update() override;

 private:
  void Show(float age);
  float age_ = 0;
};
