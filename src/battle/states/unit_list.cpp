/*
 * Stamps every list from one rising counter, at construction and after each change, so that a grid
 * can tell from a single number whether it still matches its list.
 */
#include "battle/states/unit_list.h"

#include "battle/states/unit_grid.h"

namespace {
uint64_t NextStamp() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

UnitList::UnitList() : stamp_(NextStamp()) {}
UnitList::UnitList(std::initializer_list<bf::Handle<bf::GameObject>> units) : Base(units), stamp_(NextStamp()) {}
UnitList::UnitList(const UnitList& other) : Base(other), stamp_(NextStamp()) {}
// The grid object is kept on assignment; the new stamp makes its next search rebuild it.
UnitList& UnitList::operator=(const UnitList& other) {
  Base::operator=(other);
  Changed();
  return *this;
}
// Defined here because deleting the grid needs the complete UnitGrid type, which the header only
// declares.
UnitList::~UnitList() = default;

void UnitList::Changed() { stamp_ = NextStamp(); }

UnitGrid& UnitList::grid() const {
  if (!grid_) grid_ = std::make_unique<UnitGrid>();
  return *grid_;
}

const UnitList& NoUnits() {
  static const UnitList empty;
  return empty;
}
