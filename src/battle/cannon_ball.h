#pragma once
// A cannon ball: explodes on its first contact with the ground and harms every enemy in the blast.
#include <string>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class CannonBall : public bf::Component {
 public:
  bf::Handle<bf::GameObject> rb;
  bf::PrefabRef explosionEffect;
  float damageAmount = 0;
  float damageRadius = 0;
  std::string poolName = "CannonBalls";
  // Set at the explosion; cleared only when the pool hands the ball out again.
  bool exploded = false;

  void OnEnable() override;
  void OnTriggerEnter(bf::Collider& other) override;

  // Every contact with the ground after the first is only heard; the spent ball goes back to its
  // pool this long after its explosion so the scene does not fill with spent balls.
  static constexpr float kReturnDelay = 1.0f;

 private:
  bf::Routine ReturnToPool();
};
