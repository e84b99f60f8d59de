#pragma once
// The gun of a player artillery unit: aims at the unit's target and fires a cannon ball on its
// own cooldown while the battle runs, whatever state the unit is in.
#include "battle/player.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Cannon : public bf::Component {
 public:
  enum class LaunchType { VelocityByAngle = 0, AnglesBySpeed = 1, VelocitiesBySpeed = 2 };

  LaunchType type = LaunchType::VelocityByAngle;
  // Carried; no step reads it.
  bf::Handle<bf::GameObject> shell;
  bf::Handle<bf::GameObject> barrel;
  bf::Handle<bf::GameObject> launchPoint;
  bf::Handle<bf::GameObject> uiRange;
  float launchAngle = 45;
  float damageRadius = 0;
  float cooldownTime = 0;
  float currentCooldownTime = 0;
  float launchSpeed = 0;
  bool useHighAngle = false;
  // Wins over useHighAngle.
  bool useLowAngle = false;
  bf::Handle<bf::GameObject> ui;

  void Start() override;
  void Update() override;

  // The smallest squared launch speed that still fires a ball.
  static constexpr float kMinLaunchSquared = 9.9999994e-11f;

 private:
  bf::Vector3 LaunchPosition() const;
  void FaceTarget();
  void TiltBarrel(float degrees);
  bf::Vector3 BarrelForward() const;
  void Fire(const bf::Vector3& velocity);

  bf::Handle<Player> player;
  bool hasTarget = false;
  bool outOfReach = false;
  bf::Vector3 lookPoint{0, 0, 0};
};
