#include "battle/states/unit_list.h"

const UnitList& NoUnits() {
  static const UnitList empty;
  return empty;
}
