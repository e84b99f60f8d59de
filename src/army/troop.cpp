#include "army/troop.h"

#include <string>

BF_RECORD(Troop) {
  t.field("deployableTroops", &Troop::deployableTroops);
  t.field("troopCosts", &Troop::troopCosts);
  t.field("buttonImage", &Troop::buttonImage);
  t.check([](const Troop& troop, bf::LoadContext& ctx, const std::string& path) {
    if (!troop.deployableTroops) ctx.Error(path + "/deployableTroops", "a troop type needs a unit template");
    if (troop.troopCosts < 0) ctx.Error(path + "/troopCosts", "must not be negative");
  });
}

BF_RECORD(Hero) {
  t.field("deployableHero", &Hero::deployableHero);
  t.field("buttonImage", &Hero::buttonImage);
}
