#pragma once
// A uniform grid over the ground (x and z) holding the crowd's agents where they stand, so an
// agent's neighbours are found by looking at the cells around it instead of at every agent.
// It is built afresh from the positions each step (a counting sort: two passes over the agents),
// and holds the agents of a cell in slot order, so every query visits its neighbours in an order
// that depends only on the positions and the slots: never on memory addresses. Each entry keeps
// the position it was built from beside its slot, so a search reads the cells' memory in order.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class AgentGrid {
 public:
  // Rebuilds the grid over the agents whose `live` entry is set. cellSize is the side of a cell;
  // a crowd spread wider than kMostCellsAcross cells gets bigger cells, so the grid stays small.
  void Build(const std::vector<Vector3>& positions, const std::vector<std::uint8_t>& live, float cellSize);

  // Calls visit(slot) for every agent in the cells that the square of half-side `range` around
  // (x, z) touches; the caller measures the real distance.
  template <typename Visit>
  void ForEachNear(float x, float z, float range, Visit&& visit) const {
    ForEachEntryNear(x, z, range, [&](std::uint32_t e) { visit(entries_[e]); });
  }
  // The same visit by entry (see slotOf), in the same order: entries are numbered in that order,
  // so a caller may keep its own arrays by entry and read them in sequence.
  template <typename Visit>
  void ForEachEntryNear(float x, float z, float range, Visit&& visit) const {
    ForEachRunNear(x, z, range, [&](std::uint32_t first, std::uint32_t last) {
      for (std::uint32_t e = first; e < last; ++e) visit(e);
    });
  }
  // The same entries as runs first..last (one a row of cells: a row's cells lie next to each
  // other, so their entries are one run), in the same order.
  template <typename Visit>
  void ForEachRunNear(float x, float z, float range, Visit&& visit) const {
    if (cellsX_ == 0) return;
    const int x0 = cellOf(x - range, originX_, cellsX_), x1 = cellOf(x + range, originX_, cellsX_);
    const int z0 = cellOf(z - range, originZ_, cellsZ_), z1 = cellOf(z + range, originZ_, cellsZ_);
    for (int cz = z0; cz <= z1; ++cz) {
      const auto row = static_cast<size_t>(cz * cellsX_);
      visit(cellStarts_[row + static_cast<size_t>(x0)], cellStarts_[row + static_cast<size_t>(x1) + 1]);
    }
  }
  size_t entryCount() const { return entries_.size(); }
  std::uint32_t slotOf(std::uint32_t entry) const { return entries_[entry]; }

  // The `most` (at most kMostNearest) agents nearest to (x, z) within `reach` of it, other than
  // slot `self`, nearest first and of two as near the one ForEachNear visits first: what
  // measuring everyone ForEachNear(x, z, reach) visits would give, with the distances measured
  // from the positions the grid was built from. It looks at rings of cells outward from the
  // cell of (x, z) and stops once no agent further out can be nearer than the ones it holds.
  // Returns how many it found; their slots and squared distances go to slots and distSq.
  // hintSq: a squared distance within which `most` are likely to stand (the last step's farthest
  // neighbour and a margin); they are looked for there first, and farther only if fewer stand
  // there. The answer is the same whatever the hint.
  int Nearest(float x, float z, float reach, std::uint32_t self, int most, std::uint32_t* slots, float* distSq,
              float hintSq = INFINITY) const;

  static constexpr int kMostCellsAcross = 512;
  static constexpr int kMostNearest = 16;

 private:
  // Nearest with no agent farther than sqrt(limitSq) taken (limitSq at most the reach's square).
  int nearestWithin(float x, float z, float reach, float limitSq, std::uint32_t self, int most, std::uint32_t* slots,
                    float* distSq) const;
  int cellOf(float v, float origin, int cells) const {
    const float c = (v - origin) * inverseCell_;
    if (!(c > 0)) return 0;
    if (c >= static_cast<float>(cells - 1)) return cells - 1;
    return static_cast<int>(c);
  }

  float originX_ = 0, originZ_ = 0;
  float inverseCell_ = 1, cell_ = 1;
  int cellsX_ = 0, cellsZ_ = 0;
  std::vector<std::uint32_t> entries_;     // slots, by cell, and within a cell in slot order
  std::vector<float> entryX_, entryZ_;     // where each entry's agent stood when built
  std::vector<std::uint32_t> entryOfSlot_;  // each live slot's entry
  std::vector<std::uint32_t> cellStarts_;  // where each cell's entries begin; one more at the end
  std::vector<std::uint32_t> cellOfSlot_;  // scratch: each live slot's cell
};

}  // namespace bf
