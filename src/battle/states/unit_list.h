#pragma once
// An army list as the armies keep it: the units' scene objects, in order, shared by reference.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

using UnitList = std::vector<bf::Handle<bf::GameObject>>;

// The list a unit reads when its army has no manager in the scene: always empty.
const UnitList& NoUnits();
