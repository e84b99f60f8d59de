#pragma once
// The deployable troop types and heroes of a level scene, as the unit bar lists them.
#include <string>

#include "platform/assets/prefab.h"
#include "platform/assets/registry.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

struct Troop {
  bf::PrefabRef deployableTroops;
  int troopCosts = 0;
  // The picture of the troop on the unit bar, by name.
  std::string buttonImage;
  // The troop's button, filled in by the unit bar.
  bf::Handle<bf::Component> button;
};
BF_RECORD_CODEC(Troop);

// Heroes cost no battle coins.
struct Hero {
  bf::PrefabRef deployableHero;
  std::string buttonImage;
  bf::Handle<bf::Component> button;
};
BF_RECORD_CODEC(Hero);
