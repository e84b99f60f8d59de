#pragma once
// Holds every enemy around the caster's target still for a while: no movement, no melee blows.
#include <vector>

#include "battle/ability.h"
#include "battle/enemy.h"
#include "battle/player.h"
#include "battle/spells/spell_mark.h"

class StunNearbyEnemies : public Ability {
 public:
  std::vector<SpellMark<Enemy>> stunnedEnemies;
  float radius = 0;
  float areaRadius() const override { return radius; }
  float spellDuration = 0;

  void Start() override;
  void Cast(bf::Transform* target) override;

  // The speed every released enemy runs at, whatever it ran at before.
  static constexpr float kReleasedSpeed = 12.0f;

 private:
  void StunEnemies();
  bf::Routine ResetEnemiesState(int cast);
  bf::Handle<Player> player;
  int _casts = 0;
};
