#pragma once
// Calls allied units up around the caster; they join the fight at once and count for the defeat.
#include "battle/ability.h"
#include "battle/player.h"

class Summoner : public Ability {
 public:
  bf::PrefabRef childPrefab;
  int childCount = 0;
  float radius = 0;
  float areaRadius() const override { return radius; }
  // Carried; no step reads it.
  float effectDelay = 0;

  void Start() override;
  void Cast(bf::Transform* target) override;

 private:
  void Summon();
  bf::Handle<Player> player;
};
