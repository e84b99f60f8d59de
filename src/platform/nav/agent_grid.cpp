#include "platform/nav/agent_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace bf {

namespace {

std::uint32_t floatBits(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

float bitsFloat(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

void AgentGrid::Build(const std::vector<Vector3>& positions, const std::vector<std::uint8_t>& live, float cellSize) {
  float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
  const size_t n = positions.size();
  for (size_t i = 0; i < n; ++i) {
    if (!live[i]) continue;
    minX = std::min(minX, positions[i].x);
    maxX = std::max(maxX, positions[i].x);
    minZ = std::min(minZ, positions[i].z);
    maxZ = std::max(maxZ, positions[i].z);
  }
  entries_.clear();
  if (!(minX <= maxX)) {
    cellsX_ = cellsZ_ = 0;
    return;
  }
  const float span = std::max(maxX - minX, maxZ - minZ);
  float cell = std::max(cellSize, 0.1f);
  if (span / cell >= static_cast<float>(kMostCellsAcross - 1)) cell = span / static_cast<float>(kMostCellsAcross - 1);
  inverseCell_ = 1.0f / cell;
  cell_ = cell;
  originX_ = minX;
  originZ_ = minZ;
  cellsX_ = static_cast<int>((maxX - minX) * inverseCell_) + 1;
  cellsZ_ = static_cast<int>((maxZ - minZ) * inverseCell_) + 1;
  cellsX_ = std::min(cellsX_, kMostCellsAcross);
  cellsZ_ = std::min(cellsZ_, kMostCellsAcross);

  const auto cells = static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_);
  cellStarts_.assign(cells + 1, 0);
  cellOfSlot_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    if (!live[i]) continue;
    const int c = cellOf(positions[i].z, originZ_, cellsZ_) * cellsX_ + cellOf(positions[i].x, originX_, cellsX_);
    cellOfSlot_[i] = static_cast<std::uint32_t>(c);
    ++cellStarts_[static_cast<size_t>(c) + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStarts_[c + 1] += cellStarts_[c];
  entries_.resize(cellStarts_[cells]);
  // Filled in slot order, each cell from its start: cellStarts_[c] walks on and ends at the next
  // cell's start, so the starts are shifted back by one cell afterwards.
  for (size_t i = 0; i < n; ++i)
    if (live[i]) entries_[cellStarts_[cellOfSlot_[i]]++] = static_cast<std::uint32_t>(i);
  for (size_t c = cells; c > 0; --c) cellStarts_[c] = cellStarts_[c - 1];
  cellStarts_[0] = 0;
  entryOfSlot_.resize(n);
  entryX_.resize(entries_.size());
  entryZ_.resize(entries_.size());
  for (size_t e = 0; e < entries_.size(); ++e) {
    const std::uint32_t slot = entries_[e];
    entryOfSlot_[slot] = static_cast<std::uint32_t>(e);
    entryX_[e] = positions[slot].x;
    entryZ_[e] = positions[slot].z;
  }
}

int AgentGrid::Nearest(float x, float z, float reach, std::uint32_t self, int most, std::uint32_t* slots,
                       float* distSq, float hintSq) const {
  most = std::min(most, kMostNearest);
  if (cellsX_ == 0 || most <= 0) return 0;
  // Found `most` within the hint, no other can be nearer than they: the search is done.
  if (hintSq < reach * reach) {
    const int found = nearestWithin(x, z, reach, hintSq, self, most, slots, distSq);
    if (found == most) return found;
  }
  return nearestWithin(x, z, reach, reach * reach, self, most, slots, distSq);
}

int AgentGrid::nearestWithin(float x, float z, float reach, float limitSq, std::uint32_t self, int most,
                             std::uint32_t* slots, float* distSq) const {
  // The cells ForEachNear would visit, and the cell of (x, z) among them.
  const int x0 = cellOf(x - reach, originX_, cellsX_), x1 = cellOf(x + reach, originX_, cellsX_);
  const int z0 = cellOf(z - reach, originZ_, cellsZ_), z1 = cellOf(z + reach, originZ_, cellsZ_);
  const int cx = cellOf(x, originX_, cellsX_), cz = cellOf(z, originZ_, cellsZ_);
  // The entry of `self`, when it is in the grid (no entry matches otherwise).
  std::uint32_t selfEntry = UINT32_MAX;
  if (self < entryOfSlot_.size() && entryOfSlot_[self] < entries_.size() && entries_[entryOfSlot_[self]] == self)
    selfEntry = entryOfSlot_[self];
  // Those held, nearest first, each as one key: the squared distance's bits above its entry
  // index. A squared distance is never negative, so its bits order as the distance does, and of
  // two as near the lower entry (the one ForEachNear visits first, the one a full visit would
  // have kept) has the lower key. What is held depends only on which entries are looked at, not
  // on the order: the cells are taken nearest first.
  std::uint64_t held[kMostNearest];
  int count = 0;
  // No entry farther than this can enter: the limit, then, once `most` are held, the farthest held.
  float bound = limitSq;
  // No key above this can enter: every entry at the limit while fewer than `most` are held, then
  // only one before the farthest held.
  std::uint64_t boundKey = (static_cast<std::uint64_t>(floatBits(limitSq)) << 32) | 0xffffffffu;
  // The entries first..last (one run: cells side by side in a row).
  const auto considerRun = [&](std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t e = first; e < last; ++e) {
      const float px = entryX_[e] - x, pz = entryZ_[e] - z;
      const float d = px * px + pz * pz;
      const std::uint64_t key = (static_cast<std::uint64_t>(floatBits(d)) << 32) | e;
      if (key > boundKey || e == selfEntry) continue;
      int k = count < most ? count++ : count - 1;
      for (; k > 0 && held[k - 1] > key; --k) held[k] = held[k - 1];
      held[k] = key;
      if (count == most) {
        boundKey = held[count - 1];
        bound = bitsFloat(static_cast<std::uint32_t>(boundKey >> 32));
      }
    }
  };
  const auto considerCells = [&](int row, int colFirst, int colLast) {
    const auto start = static_cast<size_t>(row * cellsX_);
    considerRun(cellStarts_[start + static_cast<size_t>(colFirst)], cellStarts_[start + static_cast<size_t>(colLast) + 1]);
  };
  // How far a cell boundary may be misjudged by rounding: far more than float arithmetic on
  // these coordinates can err, far less than a cell.
  const float slack = 0.01f * cell_ + 1e-5f * (std::fabs(x) + std::fabs(z) + std::fabs(originX_) + std::fabs(originZ_));
  // The own cell, then the four beside it, then the four at its corners, each left out when
  // all of it lies beyond the bound (farther, by more than rounding could hide). The squares of
  // the gaps to the own cell's sides, less the slack:
  const auto squaredGap = [slack](float gap) {
    gap = std::max(gap - slack, 0.0f);
    return gap * gap;
  };
  const float west2 = squaredGap(x - (originX_ + static_cast<float>(cx) * cell_));
  const float east2 = squaredGap(originX_ + static_cast<float>(cx + 1) * cell_ - x);
  const float south2 = squaredGap(z - (originZ_ + static_cast<float>(cz) * cell_));
  const float north2 = squaredGap(originZ_ + static_cast<float>(cz + 1) * cell_ - z);
  const auto beyond = [&bound](float squared) { return squared * 0.999f > bound; };
  const bool west = cx - 1 >= x0, east = cx + 1 <= x1, south = cz - 1 >= z0, north = cz + 1 <= z1;
  considerCells(cz, cx, cx);
  if (west && !beyond(west2)) considerCells(cz, cx - 1, cx - 1);
  if (east && !beyond(east2)) considerCells(cz, cx + 1, cx + 1);
  if (south && !beyond(south2)) considerCells(cz - 1, cx, cx);
  if (north && !beyond(north2)) considerCells(cz + 1, cx, cx);
  if (south && west && !beyond(west2 + south2)) considerCells(cz - 1, cx - 1, cx - 1);
  if (south && east && !beyond(east2 + south2)) considerCells(cz - 1, cx + 1, cx + 1);
  if (north && west && !beyond(west2 + north2)) considerCells(cz + 1, cx - 1, cx - 1);
  if (north && east && !beyond(east2 + north2)) considerCells(cz + 1, cx + 1, cx + 1);
  const int rings = std::max(std::max(cx - x0, x1 - cx), std::max(cz - z0, z1 - cz));
  for (int d = 2; d <= rings; ++d) {
    // Every agent of ring d stands at least this far from (x, z): across the block of cells
    // inside the ring, on a side where the ring has cells.
    float gap = INFINITY;
    if (cx - d >= x0) gap = std::min(gap, x - (originX_ + static_cast<float>(cx - d + 1) * cell_));
    if (cx + d <= x1) gap = std::min(gap, originX_ + static_cast<float>(cx + d) * cell_ - x);
    if (cz - d >= z0) gap = std::min(gap, z - (originZ_ + static_cast<float>(cz - d + 1) * cell_));
    if (cz + d <= z1) gap = std::min(gap, originZ_ + static_cast<float>(cz + d) * cell_ - z);
    gap -= slack;
    if (gap > 0) {
      const float least = gap * gap * 0.999f;
      if (least > limitSq) break;
      if (count == most && least > bound) break;
    }
    const int colFirst = std::max(cx - d, x0), colLast = std::min(cx + d, x1);
    for (int r = std::max(cz - d, z0); r <= std::min(cz + d, z1); ++r) {
      if (r == cz - d || r == cz + d) {
        considerCells(r, colFirst, colLast);
      } else {
        if (cx - d >= x0) considerCells(r, cx - d, cx - d);
        if (cx + d <= x1) considerCells(r, cx + d, cx + d);
      }
    }
  }
  for (int k = 0; k < count; ++k) {
    slots[k] = entries_[static_cast<std::uint32_t>(held[k])];
    distSq[k] = bitsFloat(static_cast<std::uint32_t>(held[k] >> 32));
  }
  return count;
}

}  // namespace bf
