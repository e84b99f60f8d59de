#pragma once
// The live units of both sides as the battle sees them. The rosters that keep them (the player's
// army and the enemy army, which place the units and so sit above the battle code) publish their
// lists here when they register; a unit finds its targets and allies through these without
// knowing who keeps them. A list whose keeper is gone reads as empty.
#include "battle/states/unit_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sides {

// The player's deployed units (`players`) and every unit of the player's side including heroes
// and summoned ones (`army`), kept by `keeper`.
void PublishPlayers(bf::Component& keeper, UnitList& players, UnitList& army);
void PublishEnemies(bf::Component& keeper, UnitList& enemies);

const UnitList& Players();
const UnitList& Army();
const UnitList& Enemies();
// The player's list for a unit that joins it (a summoned skeleton), or nullptr without a keeper.
UnitList* JoinPlayers();

}  // namespace sides
