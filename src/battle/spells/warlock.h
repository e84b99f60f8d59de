#pragma once
// Lowers the damage of the whole enemy army for a while; it can turn an enemy's blows into healing.
#include <vector>

#include "battle/ability.h"
#include "battle/enemy.h"
#include "battle/spells/spell_mark.h"

class Warlock : public Ability {
 public:
  std::vector<SpellMark<Enemy>> effectedEnemies;
  float reduceDamageAmount = 0;
  float spellDuration = 0;

  void Cast(bf::Transform* target) override;

 private:
  void Boostdamage();
  bf::Routine ResetAbility(int cast);
  int _casts = 0;
};
