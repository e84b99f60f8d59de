#pragma once
// Raises the damage of the whole player army for a while. Casts overlap and stack.
#include <vector>

#include "battle/ability.h"
#include "battle/player.h"
#include "battle/spells/spell_mark.h"

class BoostPlayersDamage : public Ability {
 public:
  std::vector<SpellMark<Player>> boostedPlayers;
  float boostAmount = 0;
  float spellDuration = 0;

  void Cast(bf::Transform* target) override;

 private:
  void Boostdamage();
  bf::Routine ResetAbility(int cast);
  int _casts = 0;
};
