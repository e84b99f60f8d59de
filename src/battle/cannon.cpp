#include "battle/cannon.h"

#include <glm/geometric.hpp>

#include "battle/ballistics.h"
#include "battle/cannon_ball.h"
#include "battle/unit_behaviour.h"
#include "battle/unit_body.h"
#include "battle/unit_sounds.h"
#include "frame/object_pools_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

BF_ENUM_NAMES(Cannon::LaunchType, "VelocityByAngle", "AnglesBySpeed", "VelocitiesBySpeed");

BF_COMPONENT(Cannon) {
  // "type" names the component in a data file, so the aiming mode is written "launchType".
  t.field("launchType", &Cannon::type);
  t.field("shell", &Cannon::shell);
  t.field("barrel", &Cannon::barrel);
  t.field("launchPoint", &Cannon::launchPoint);
  t.field("uiRange", &Cannon::uiRange);
  t.field("launchAngle", &Cannon::launchAngle);
  t.field("damageRadius", &Cannon::damageRadius, bf::Range::Above(0).AtMost(1000));
  t.field("cooldownTime", &Cannon::cooldownTime, bf::Range::AtLeast(0).AtMost(3600));
  t.field("launchSpeed", &Cannon::launchSpeed, bf::Range::Above(0).AtMost(1000));
  t.field("useHighAngle", &Cannon::useHighAngle);
  t.field("useLowAngle", &Cannon::useLowAngle);
  t.field("ui", &Cannon::ui);
}

void Cannon::Start() {
  player.reset(GetComponent<Player>());
  currentCooldownTime = 0;
}

bf::Vector3 Cannon::LaunchPosition() const {
  return launchPoint ? launchPoint->transform().position() : transform().position();
}

// lookPoint carries the cannon's own height, so facing it is a turn about the vertical axis.
void Cannon::FaceTarget() {
  if (lookPoint != transform().position()) transform().LookAt(lookPoint);
}

// A rotation of −a about the barrel's local x axis raises its forward axis by a.
void Cannon::TiltBarrel(float degrees) {
  if (barrel) barrel->transform().setLocalRotation(bf::QuaternionFromEuler(bf::Vector3(-degrees, 0, 0)));
}

bf::Vector3 Cannon::BarrelForward() const {
  return barrel ? barrel->transform().forward() : transform().forward();
}

// The cooldown restarts at every attempt, whether or not it fires; before the battle it keeps
// falling, so the first attempt comes on the battle's first frame.
void Cannon::Update() {
  if (currentCooldownTime > 0 || BattleOverFlag() || !BattleStartedFlag()) {
    currentCooldownTime -= bf::Time::deltaTime();
    return;
  }
  currentCooldownTime = cooldownTime;
  if (player && player->currentTarget) {
    lookPoint = player->currentTarget->transform().position();
    lookPoint.y = transform().position().y;
    hasTarget = true;
  }
  outOfReach = false;
  bf::Vector3 v(0, 0, 0);
  const bf::Vector3 start = LaunchPosition();
  const float g = unit_body::GravityMagnitude();
  switch (type) {
    case LaunchType::VelocityByAngle:
      ballistics::VelocityForAngle(start, lookPoint, launchAngle, g, v);
      FaceTarget();
      TiltBarrel(launchAngle);
      break;
    case LaunchType::AnglesBySpeed: {
      float low = 0, high = 0;
      if (!ballistics::AnglesForSpeed(start, lookPoint, launchSpeed, g, low, high)) {
        outOfReach = true;
        break;
      }
      FaceTarget();
      if (useLowAngle) {
        TiltBarrel(low);
      } else if (useHighAngle) {
        TiltBarrel(high);
      }
      v = BarrelForward() * launchSpeed;
      break;
    }
    case LaunchType::VelocitiesBySpeed: {
      bf::Vector3 low(0, 0, 0), high(0, 0, 0);
      if (!ballistics::VelocitiesForSpeed(start, lookPoint, launchSpeed, g, low, high)) {
        outOfReach = true;
        break;
      }
      FaceTarget();
      const bf::Vector3 chosen = useLowAngle ? low : useHighAngle ? high : bf::Vector3(0, 0, 0);
      if (glm::dot(chosen, chosen) > 0) {
        if (barrel) barrel->transform().setRotation(bf::LookRotation(chosen));
        v = chosen;
      }
      break;
    }
  }
  // Out of reach, the cannon fires as far as it can toward the target.
  if (outOfReach) {
    float angle = 0;
    if (ballistics::FarthestReach(start, 0.0f, launchSpeed, g, angle) > 0) {
      FaceTarget();
      TiltBarrel(angle);
      v = BarrelForward() * launchSpeed;
    }
  }
  if (hasTarget && glm::dot(v, v) >= kMinLaunchSquared) Fire(v);
  hasTarget = false;
}

void Cannon::Fire(const bf::Vector3& velocity) {
  unit_sounds::PlayCannonSound("Cannon Shoot");
  if (!ObjectPoolsManager::Instance || !player) return;
  bf::GameObject* ball = ObjectPoolsManager::Instance->NextFree(player->poolName);
  if (!ball) return;
  if (auto* shot = ball->GetComponent<CannonBall>()) {
    shot->damageAmount = player->damage;
    shot->damageRadius = damageRadius;
  }
  ball->transform().setPosition(LaunchPosition());
  unit_body::AddVelocityChange(*ball, velocity);
}
