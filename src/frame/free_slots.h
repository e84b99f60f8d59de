#pragma once
// A set of slot numbers that finds its lowest member in the same few steps however many slots
// there are: one bit a slot in 64-bit words, and above them summary words with one bit for each
// word below that has any bit set, up to a single word at the top. Insert, erase and lowest each
// touch one word a level; three levels hold 262,144 slots. A pool uses it to hand out its
// earliest-made free copy without walking the copies.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class FreeSlots {
 public:
  // Makes slots up to `count` exist; the new ones start out of the set.
  void Grow(size_t count);
  size_t slotCount() const { return slots_; }

  void Insert(size_t slot);
  void Erase(size_t slot);
  bool Contains(size_t slot) const;
  // The lowest slot in the set, if any.
  std::optional<size_t> Lowest() const;

 private:
  std::vector<std::vector<std::uint64_t>> levels_;  // [0]: a bit a slot; the last has one word
  size_t slots_ = 0;
};
