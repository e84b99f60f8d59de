#include "platform/nav/agent_grid.h"

#include <algorithm>
#include <cmath>

namespace bf {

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
}

}  // namespace bf
