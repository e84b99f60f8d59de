#pragma once
// Harms every enemy around the caster's target, where the target stands once the delay is over.
#include "battle/ability.h"
#include "battle/player.h"

class DamageNearbyEnemies : public Ability {
 public:
  float radius = 0;
  float areaRadius() const override { return radius; }
  float damageAmount = 0;
  float effectDelay = 0;

  void Start() override;
  void Cast(bf::Transform* target) override;

 private:
  bf::Routine DealDamage();
  bf::Handle<Player> player;
};
