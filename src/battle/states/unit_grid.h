#pragma once
// A uniform grid over the ground (x and z) holding the units of one army list where they stand,
// so the nearest unit to a point is found by looking at the cells around it instead of at every
// unit. It answers exactly as a scan of the whole list in its order would: the same distance
// (straight, in three dimensions), ties to the earlier entry. It builds itself again whenever
// the list changed or any unit in it moved since the last build.
#include <cstdint>
#include <vector>

#include "battle/states/unit_list.h"
#include "platform/core/math.h"

class UnitGrid {
 public:
  // The nearest unit of units (the list this grid belongs to) farther from `from` than
  // `beyond`; nullptr when there is none.
  bf::GameObject* Nearest(const UnitList& units, const bf::Vector3& from, float beyond);

  // The side of a cell; an army spread wider gets bigger cells, so the grid stays small.
  static constexpr float kCellSize = 4.0f;
  static constexpr int kMostCellsAcross = 256;

 private:
  struct Entry {
    bf::Vector3 position;
    uint32_t index;  // in the list
  };
  void Build(const UnitList& units);
  void Visit(int cx, int cz, const UnitList& units, const bf::Vector3& from, float beyond, float& best,
             uint32_t& bestIndex) const;

  bool built_ = false;
  uint64_t builtStamp_ = 0;
  uint64_t builtMoves_ = 0;
  float originX_ = 0, originZ_ = 0;
  float cellSize_ = kCellSize;
  float margin_ = 0;  // of the search under way
  int cellsX_ = 0, cellsZ_ = 0;
  std::vector<Entry> entries_;        // by cell, and within a cell in list order
  std::vector<uint32_t> cellStarts_;  // where each cell's entries begin; one more at the end
};

// The nearest unit of units to from, farther than beyond, through the list's grid.
bf::GameObject* NearestUnit(const UnitList& units, const bf::Vector3& from, float beyond);
// The same answer by measuring every entry: the reference the grid keeps to.
bf::GameObject* NearestUnitByScan(const UnitList& units, const bf::Vector3& from, float beyond);
