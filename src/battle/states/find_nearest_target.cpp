#include "battle/states/find_nearest_target.h"

#include "battle/sides.h"
#include "battle/states/unit_grid.h"
#include "platform/core/transform.h"

FindNearestTarget::FindNearestTarget(Character& character, const UnitList& enemies, const UnitList* players)
    : _character(character), _enemies(enemies), _players(players) {}

// The rule looks at the spell, not at the faction: a friendly caster walks to an allied troop.
const UnitList& FindNearestTarget::ListToScan() const {
  if (_character.characterType == CharacterType::Wizard && _character.spellController &&
      _character.spellController->spell &&
      _character.spellController->spell->spellType == SpellType::Friendly) {
    return sides::Army();
  }
  return _enemies;
}

// A destroyed entry or the scanning unit itself is passed over and the search goes on, so a
// friendly caster still finds the troops deployed after it and those behind a fallen one. The
// list's grid gives the unit a full scan would: the nearest, the earlier of two as near.
void FindNearestTarget::Tick() {
  const bf::Vector3 own = _character.transform().position();
  if (bf::GameObject* unit = NearestUnit(ListToScan(), own, kSelfDistance)) {
    _character.currentTarget.reset(unit);
    _character.targetCharacter.reset(unit->GetComponent<Character>());
  }
}
