#pragma once
// The timing of a spell that changes units for a while: each cast marks the units it changed with
// its own number (ChangeEach does both for a whole side), and UndoAfter, run as one of the spell's
// routines, takes back that cast's changes once the spell's duration is over. Casts therefore overlap and stack, each ending on its
// own; a unit that is gone by then is skipped. If the spell's object goes first, its routines end
// with it and the changes stay.
//
//   timed_modifier::ChangeEach(sides::Players(), marks, cast, [this](Player& p) { p.damage += boostAmount; });
//   StartCoroutine(timed_modifier::UndoAfter(spellDuration, marks, cast,
//                                            [this](Player& p) { p.damage -= boostAmount; }));
#include <vector>

#include "battle/spells/spell_mark.h"
#include "battle/states/unit_list.h"
#include "platform/core/routine.h"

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

// Waits `seconds` of game time, then calls undo on every unit of `cast` that still exists and
// forgets that cast's marks. `marks` belongs to the spell that owns the routine.
template <class Unit, class Undo>
bf::Routine UndoAfter(float seconds, std::vector<SpellMark<Unit>>& marks, int cast, Undo undo) {
  co_await bf::WaitForSeconds{seconds};
  for (const auto& mark : marks)
    if (mark.cast == cast && mark.unit) undo(*mark.unit);
  std::erase_if(marks, [cast](const SpellMark<Unit>& mark) { return mark.cast == cast; });
}

}  // namespace timed_modifier
