#pragma once
// Raises the lives of every player unit around the caster's target, without an upper bound.
#include "battle/ability.h"
#include "battle/player.h"

class HealNearbyPlayers : public Ability {
 public:
  float radius = 0;
  float areaRadius() const override { return radius; }
  float healAmount = 0;

  void Start() override;
  void Cast(bf::Transform* target) override;
  void HealPlayers();

 private:
  bf::Handle<Player> player;
};
