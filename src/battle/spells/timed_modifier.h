#pragma once
// The timing of a spell that changes units for a while: each cast marks the units it changed with
// its own number (ChangeEach does both for a whole side), and the spell's own routine, once the
// spell's duration is over, takes back that cast's changes with UndoCast. Casts therefore overlap
// and stack, each ending on its own; a unit that is gone by then is skipped. If the spell's object
// goes first, its routines end with it and the changes stay.
//
//   timed_modifier::ChangeEach(sides::Players(), marks, cast, [this](Player& p) { p.damage += boostAmount; });
//   StartCoroutine(ResetAbility(cast));
//   ...
//   bf::Routine ResetAbility(int cast) {
//     co_await bf::WaitForSeconds{spellDuration};
//     timed_modifier::UndoCast(marks, cast, [this](Player& p) { p.damage -= boostAmount; });
//   }
//
// The waiting stays in each spell's routine, not in a routine template here: clang 14 cannot
// emit the debug line tables of a coroutine template instantiated with a lambda at -O1 ("cannot
// represent a difference across sections"), which the fuzzing build uses.
#include <vector>

#include "battle/spells/spell_mark.h"
#include "battle/states/unit_list.h"

namespace timed_modifier {

// Changes every unit of the list that carries a Unit component, marking each with `cast`.
template <class Unit, class Change>
void ChangeEach(const UnitList& units, std::vector<SpellMark<Unit>>& marks, int cast, Change change) {
  for (const auto& unit : units) {
    Unit* changed = unit ? unit->template GetComponent<Unit>() : nullptr;
    if (!changed) continue;
    marks.push_back({bf::Handle<Unit>(changed), cast});
    change(*changed);
  }
}

// Calls undo on every unit of `cast` that still exists and forgets that cast's marks.
template <class Unit, class Undo>
void UndoCast(std::vector<SpellMark<Unit>>& marks, int cast, Undo undo) {
  for (const auto& mark : marks)
    if (mark.cast == cast && mark.unit) undo(*mark.unit);
  std::erase_if(marks, [cast](const SpellMark<Unit>& mark) { return mark.cast == cast; });
}

}  // namespace timed_modifier
