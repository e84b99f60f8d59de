#include "battle/states/find_nearest_target.h"

#include <glm/geometric.hpp>
#include <limits>

#include "battle/sides.h"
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

// A destroyed entry or the scanning unit itself is passed over and the scan goes on, so a
// friendly caster still sees the troops deployed after it and those behind a fallen one.
void FindNearestTarget::Tick() {
  const bf::Vector3 own = _character.transform().position();
  float best = std::numeric_limits<float>::infinity();
  for (const auto& entry : ListToScan()) {
    bf::GameObject* unit = entry.get();
    if (!unit) continue;
    const float d = glm::distance(own, unit->transform().position());
    if (d <= kSelfDistance) continue;
    if (d < best) {
      _character.currentTarget.reset(unit);
      _character.targetCharacter.reset(unit->GetComponent<Character>());
      best = d;
    }
  }
}
