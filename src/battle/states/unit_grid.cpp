/*
 * Finds the unit nearest to a point by sorting a list's units into square ground cells and
 * searching those cells in growing rings around the point. Nearest first calls Build if the list's
 * stamp or the count of watched moves differs from the last build, then has Visit measure the
 * units of each cell, and stops when no farther ring can hold a better one. Cells only decide
 * which units get measured; the distances compared are three-dimensional. NearestUnitByScan
 * reaches its answer without the grid.
 */
#include "battle/states/unit_grid.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/core/transform.h"

namespace {

bool Finite(const bf::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The cell of a coordinate, counted from the grid's origin; far outside points get far cells
// without overflowing.
int64_t CellOf(float coordinate, float origin, float cellSize) {
  // Floor keeps points left of the origin out of cell 0: with cells of 4 and origin 0, 9 falls in
  // cell 2 and -1 in cell -1, where truncation would give 0. The clamp comes before the cast
  // because converting an out-of-range double to an integer is undefined.
  const double cell = std::floor((static_cast<double>(coordinate) - origin) / cellSize);
  return static_cast<int64_t>(std::clamp(cell, -1.0e9, 1.0e9));
}

}  // namespace

void UnitGrid::Build(const UnitList& units) {
  entries_.clear();
  float minX = std::numeric_limits<float>::infinity(), minZ = minX;
  float maxX = -minX, maxZ = -minX;
  for (size_t i = 0; i < units.size(); ++i) {
    bf::GameObject* unit = units[i].get();
    if (!unit) continue;
    // Watching starts before the position is tested, so a unit left out for a position that is not
    // finite is still watched.
    unit->transform().WatchWorldPosition();
    const bf::Vector3 p = unit->transform().position();
    // A distance to a point at infinity, or to one that is not a number, is never the smallest.
    if (!Finite(p)) continue;
    entries_.push_back({p, static_cast<uint32_t>(i)});
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  originX_ = entries_.empty() ? 0 : minX;
  originZ_ = entries_.empty() ? 0 : minZ;
  const float extent = entries_.empty() ? 0 : std::max(maxX - minX, maxZ - minZ);
  // Dividing by 255 rather than 256 leaves room for the farthest unit's own cell. A spread of 100
  // keeps cells of 4 and needs 26 across; a spread of 2040 gets cells of 8 and exactly 256 across.
  cellSize_ = std::max(kCellSize, extent / static_cast<float>(kMostCellsAcross - 1));
  // The difference of two huge finite coordinates can overflow to infinity, which would spoil
  // every later division by the cell size.
  if (!std::isfinite(cellSize_)) cellSize_ = std::numeric_limits<float>::max();
  auto cellsFor = [this](float span) {
    return static_cast<int>(std::clamp<int64_t>(CellOf(span, 0, cellSize_) + 1, 1, kMostCellsAcross));
  };
  cellsX_ = entries_.empty() ? 1 : cellsFor(maxX - minX);
  cellsZ_ = entries_.empty() ? 1 : cellsFor(maxZ - minZ);

  // A counting sort by cell keeps list order inside each cell.
  auto cellIndex = [this](const bf::Vector3& p) {
    const int64_t cx = std::clamp<int64_t>(CellOf(p.x, originX_, cellSize_), 0, cellsX_ - 1);
    const int64_t cz = std::clamp<int64_t>(CellOf(p.z, originZ_, cellSize_), 0, cellsZ_ - 1);
    return static_cast<size_t>(cz * cellsX_ + cx);
  };
  cellStarts_.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_) + 1, 0);
  // Each count goes one slot up, so that after the running sum slot c holds the start of cell c
  // and slot c + 1 its end: counts of 2, 0 and 3 become 0, 2, 2, 5.
  for (const Entry& e : entries_) ++cellStarts_[cellIndex(e.position) + 1];
  for (size_t c = 1; c < cellStarts_.size(); ++c) cellStarts_[c] += cellStarts_[c - 1];
  std::vector<Entry> sorted(entries_.size());
  // Write positions are advanced in a copy, because cellStarts_ must keep the starts for Visit.
  std::vector<uint32_t> next(cellStarts_.begin(), cellStarts_.end() - 1);
  for (const Entry& e : entries_) sorted[next[cellIndex(e.position)]++] = e;
  entries_ = std::move(sorted);

  built_ = true;
  builtStamp_ = units.stamp();
  builtMoves_ = bf::Transform::watchedMoves();
}

void UnitGrid::Visit(int cx, int cz, const UnitList& units, const bf::Vector3& from, float beyond, float& best,
                     uint32_t& bestIndex) const {
  const size_t cell = static_cast<size_t>(cz) * static_cast<size_t>(cellsX_) + static_cast<size_t>(cx);
  if (cellStarts_[cell] == cellStarts_[cell + 1]) return;
  // A cell that lies wholly farther away than the best so far cannot hold a nearer unit, nor
  // one as near.
  const float left = originX_ + static_cast<float>(cx) * cellSize_, near = originZ_ + static_cast<float>(cz) * cellSize_;
  // The gap is zero when the point is level with the cell on that axis. It is measured on the
  // ground only, so it cannot exceed the true distance to a unit in the cell.
  const float gapX = std::max({left - from.x, from.x - (left + cellSize_), 0.0f});
  const float gapZ = std::max({near - from.z, from.z - (near + cellSize_), 0.0f});
  if (std::sqrt(gapX * gapX + gapZ * gapZ) > best + margin_) return;
  for (uint32_t k = cellStarts_[cell]; k < cellStarts_[cell + 1]; ++k) {
    const Entry& e = entries_[k];
    // A unit can be destroyed without the list changing its stamp, so an entry may outlive its
    // unit.
    if (!units[e.index]) continue;
    const float d = glm::distance(from, e.position);
    if (d <= beyond) continue;
    // Cells are not visited in list order, so a tie has to be settled by index to give the earlier
    // unit.
    if (d < best || (d == best && e.index < bestIndex)) {
      best = d;
      bestIndex = e.index;
    }
  }
}

// A search writes margin_ and may rebuild the grid, so two searches must not run on one grid at
// the same time.
bf::GameObject* UnitGrid::Nearest(const UnitList& units, const bf::Vector3& from, float beyond) {
  if (!built_ || builtStamp_ != units.stamp() || builtMoves_ != bf::Transform::watchedMoves()) Build(units);
  // From a point at infinity or not a number, every distance is infinite or not a number.
  if (!Finite(from) || entries_.empty()) return nullptr;
  const int64_t px = CellOf(from.x, originX_, cellSize_);
  const int64_t pz = CellOf(from.z, originZ_, cellSize_);
  const int64_t lastX = cellsX_ - 1, lastZ = cellsZ_ - 1;
  // Rings that miss the grid altogether are skipped. For a grid 10 by 10 and a point in cell x -3,
  // z 5, the search runs from ring 3, which first touches column 0, to ring 12, which reaches
  // column 9.
  const int64_t firstRing = std::max({int64_t{0}, -px, px - lastX, -pz, pz - lastZ});
  const int64_t lastRing = std::max({px, lastX - px, pz, lastZ - pz});
  // Rounding of the cell coordinates and of the distances never reaches this far.
  margin_ = 0.01f * cellSize_ +
            1e-5f * (std::fabs(from.x) + std::fabs(from.z) + std::fabs(originX_) + std::fabs(originZ_));
  const float margin = margin_;
  float best = std::numeric_limits<float>::infinity();
  uint32_t bestIndex = std::numeric_limits<uint32_t>::max();
  for (int64_t r = firstRing; r <= lastRing; ++r) {
    const int64_t x0 = std::max<int64_t>(px - r, 0), x1 = std::min(px + r, lastX);
    const int64_t z0 = std::max<int64_t>(pz - r, 0), z1 = std::min(pz + r, lastZ);
    if (r == 0) {
      Visit(static_cast<int>(px), static_cast<int>(pz), units, from, beyond, best, bestIndex);
    } else {
      // The two full rows of the ring, corners included.
      for (int64_t z : {pz - r, pz + r}) {
        if (z < 0 || z > lastZ) continue;
        for (int64_t x = x0; x <= x1; ++x)
          Visit(static_cast<int>(x), static_cast<int>(z), units, from, beyond, best, bestIndex);
      }
      // The two side columns leave out the corners, which the rows have already covered, so no
      // cell is visited twice.
      for (int64_t x : {px - r, px + r}) {
        if (x < 0 || x > lastX) continue;
        for (int64_t z = std::max(z0, pz - r + 1); z <= std::min(z1, pz + r - 1); ++z)
          Visit(static_cast<int>(x), static_cast<int>(z), units, from, beyond, best, bestIndex);
      }
    }
    // Every entry not seen yet lies at least r cells (side to side or front to back) away.
    if (best < static_cast<float>(r) * cellSize_ - margin) break;
  }
  return bestIndex == std::numeric_limits<uint32_t>::max() ? nullptr : units[bestIndex].get();
}

bf::GameObject* NearestUnit(const UnitList& units, const bf::Vector3& from, float beyond) {
  return units.grid().Nearest(units, from, beyond);
}

bf::GameObject* NearestUnitByScan(const UnitList& units, const bf::Vector3& from, float beyond) {
  bf::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& entry : units) {
    bf::GameObject* unit = entry.get();
    if (!unit) continue;
    const float d = glm::distance(from, unit->transform().position());
    if (d <= beyond) continue;
    // The strict comparison keeps the earlier of two equally near units, and, as best starts at
    // infinity, turns down infinite distances and those that are not numbers.
    if (d < best) {
      nearest = unit;
      best = d;
    }
  }
  return nearest;
}
