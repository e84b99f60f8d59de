// The crowd grid's nearest-neighbour search looks at rings of cells and stops early; it must
// name the same agents, in the same order, as measuring every agent the grid's cells around the
// point hold: the nearest first and, of two as near, the one met first in grid order, whatever
// hint it is given of where to look first. Crowds on a lattice (many equal distances), scattered
// ones, and ones with agents stacked on one spot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/nav/agent_grid.h"

namespace {

using bf::AgentGrid;
using bf::Vector3;

struct Found {
  std::vector<std::uint32_t> slots;
  std::vector<float> distSq;
  bool operator==(const Found&) const = default;
};

// Everyone ForEachNear visits, measured, the `most` nearest kept (a later one only if nearer).
Found ByFullVisit(const AgentGrid& grid, const std::vector<Vector3>& at, std::uint32_t self, float reach, int most) {
  Found f;
  const Vector3 me = at[self];
  grid.ForEachNear(me.x, me.z, reach, [&](std::uint32_t j) {
    if (j == self) return;
    const float px = at[j].x - me.x, pz = at[j].z - me.z;
    const float d = px * px + pz * pz;
    if (d > reach * reach) return;
    size_t k = 0;
    while (k < f.distSq.size() && f.distSq[k] <= d) ++k;
    if (k >= static_cast<size_t>(most)) return;
    f.slots.insert(f.slots.begin() + static_cast<std::ptrdiff_t>(k), j);
    f.distSq.insert(f.distSq.begin() + static_cast<std::ptrdiff_t>(k), d);
    if (f.slots.size() > static_cast<size_t>(most)) {
      f.slots.pop_back();
      f.distSq.pop_back();
    }
  });
  return f;
}

Found ByRings(const AgentGrid& grid, const std::vector<Vector3>& at, std::uint32_t self, float reach, int most,
              float hintSq) {
  std::uint32_t slots[AgentGrid::kMostNearest];
  float distSq[AgentGrid::kMostNearest];
  const int n = grid.Nearest(at[self].x, at[self].z, reach, self, most, slots, distSq, hintSq);
  return {{slots, slots + n}, {distSq, distSq + n}};
}

struct Crowd {
  const char* name;
  std::vector<Vector3> at;
  float cell, reach;
  int most;
};
void PrintTo(const Crowd& c, std::ostream* out) { *out << c.name; }

std::vector<Vector3> Lattice(int side, float spacing, float x0, float z0) {
  std::vector<Vector3> at;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) at.emplace_back(x0 + static_cast<float>(c) * spacing, 0, z0 + static_cast<float>(r) * spacing);
  return at;
}

std::vector<Vector3> Scattered(int count, float span, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> place(-span / 2, span / 2);
  std::vector<Vector3> at;
  for (int i = 0; i < count; ++i) {
    const float x = place(random);
    at.emplace_back(x, 0, place(random));
  }
  return at;
}

std::vector<Vector3> Stacked() {
  std::vector<Vector3> at = Lattice(12, 1.0f, 3.0f, -4.0f);
  for (int i = 0; i < 20; ++i) at.emplace_back(7.0f, 0, 1.0f);  // twenty on one spot
  for (int i = 0; i < 10; ++i) at.emplace_back(3.0f + 0.5f * static_cast<float>(i % 2), 0, -4.0f);
  return at;
}

class AgentGridNearest : public ::testing::TestWithParam<Crowd> {};

TEST_P(AgentGridNearest, NamesTheAgentsAFullVisitWould) {
  const Crowd& c = GetParam();
  std::vector<std::uint8_t> live(c.at.size(), 1);
  // A few empty slots, as a crowd has after agents left it.
  for (size_t i = 5; i < live.size(); i += 17) live[i] = 0;
  AgentGrid grid;
  grid.Build(c.at, live, c.cell);
  for (size_t i = 0; i < c.at.size(); ++i) {
    if (!live[i]) continue;
    const auto self = static_cast<std::uint32_t>(i);
    const Found full = ByFullVisit(grid, c.at, self, c.reach, c.most);
    // Without a hint, and with hints that hold all of them, some of them, or only those on the spot.
    for (const float hintSq : {INFINITY, 9.0f, 2.0f, 0.5f, 0.0f})
      ASSERT_EQ(ByRings(grid, c.at, self, c.reach, c.most, hintSq), full)
          << "agent " << i << " at " << c.at[i].x << ", " << c.at[i].z << ", hint " << hintSq;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, AgentGridNearest,
    ::testing::Values(Crowd{"lattice_in_ranks", Lattice(40, 1.2f, -20, 7), 2.0f, 6.0f, 6},
                      Crowd{"lattice_on_cell_lines", Lattice(30, 2.0f, 0, 0), 2.0f, 6.0f, 6},
                      Crowd{"lattice_far_from_origin", Lattice(25, 0.75f, 3000, -4000), 2.0f, 6.0f, 6},
                      Crowd{"scattered", Scattered(1500, 60, 7), 2.0f, 6.0f, 6},
                      Crowd{"scattered_sparse", Scattered(300, 200, 11), 2.0f, 6.0f, 6},
                      Crowd{"scattered_short_reach", Scattered(800, 40, 3), 2.0f, 1.5f, 4},
                      Crowd{"wide_crowd_big_cells", Scattered(3000, 3000, 5), 2.0f, 30.0f, 6},
                      Crowd{"stacked_on_one_spot", Stacked(), 2.0f, 6.0f, 6},
                      Crowd{"more_than_the_reach_holds", Lattice(10, 3.0f, 0, 0), 2.0f, 4.0f, 16}),
    [](const ::testing::TestParamInfo<Crowd>& info) { return std::string(info.param.name); });

}  // namespace
