#include "frame/free_slots.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

namespace {

std::optional<size_t> LowestOf(const std::set<size_t>& set) {
  return set.empty() ? std::nullopt : std::optional<size_t>(*set.begin());
}

// Random inserts and erases, checked against a plain ordered set, on sizes around the word and
// summary boundaries, growing midway as a pool does.
TEST(FreeSlots, LowestIsTheSmallestMemberThroughInsertsErasesAndGrowth) {
  for (size_t size : {1u, 63u, 64u, 65u, 4095u, 4096u, 4097u, 300000u}) {
    SCOPED_TRACE(size);
    FreeSlots slots;
    std::set<size_t> expected;
    std::mt19937 random(static_cast<unsigned>(size));
    size_t grown = size / 2 + 1;
    slots.Grow(grown);
    for (int step = 0; step < 20000; ++step) {
      if (step == 10000) {
        grown = size;
        slots.Grow(grown);
      }
      const size_t slot = std::uniform_int_distribution<size_t>(0, grown - 1)(random);
      if (random() % 2) {
        slots.Insert(slot);
        expected.insert(slot);
      } else {
        slots.Erase(slot);
        expected.erase(slot);
      }
      ASSERT_EQ(slots.Lowest(), LowestOf(expected)) << "after step " << step;
      ASSERT_EQ(slots.Contains(slot), expected.count(slot) == 1);
    }
    // Emptying from the bottom walks every member in order.
    while (const std::optional<size_t> lowest = slots.Lowest()) {
      ASSERT_EQ(*lowest, *expected.begin());
      slots.Erase(*lowest);
      expected.erase(expected.begin());
    }
    EXPECT_TRUE(expected.empty());
  }
}

TEST(FreeSlots, GrowingKeepsTheMembersAndAddsNone) {
  FreeSlots slots;
  EXPECT_EQ(slots.Lowest(), std::nullopt);
  slots.Grow(3);
  EXPECT_EQ(slots.Lowest(), std::nullopt);
  slots.Insert(2);
  slots.Grow(100000);  // two more summary levels on top
  EXPECT_EQ(slots.Lowest(), std::optional<size_t>(2));
  slots.Insert(99999);
  slots.Erase(2);
  EXPECT_EQ(slots.Lowest(), std::optional<size_t>(99999));
  slots.Insert(100000);  // beyond the slots: ignored
  EXPECT_FALSE(slots.Contains(100000));
  EXPECT_EQ(slots.slotCount(), 100000u);
}

}  // namespace
