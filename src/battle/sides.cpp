#include "battle/sides.h"

namespace sides {
namespace {

struct Published {
  bf::Handle<bf::Component> keeper;
  UnitList* list = nullptr;
  UnitList* get() const { return keeper ? list : nullptr; }
};

// One set per process, like the rosters' own Instance slots; the keeper's handle empties when
// its scene goes, so the next scene's rosters take the places over without any clean-up.
Published players, army, enemies;

const UnitList& OrNone(const Published& p) {
  const UnitList* list = p.get();
  return list ? *list : NoUnits();
}

}  // namespace

void PublishPlayers(bf::Component& keeper, UnitList& playerUnits, UnitList& armyUnits) {
  players = {bf::Handle<bf::Component>(&keeper), &playerUnits};
  army = {bf::Handle<bf::Component>(&keeper), &armyUnits};
}

void PublishEnemies(bf::Component& keeper, UnitList& enemyUnits) {
  enemies = {bf::Handle<bf::Component>(&keeper), &enemyUnits};
}

const UnitList& Players() { return OrNone(players); }
const UnitList& Army() { return OrNone(army); }
const UnitList& Enemies() { return OrNone(enemies); }
UnitList* JoinPlayers() { return players.get(); }

}  // namespace sides
