#include "frame/free_slots.h"

#include <bit>

namespace {

constexpr size_t kBits = 64;

size_t wordsFor(size_t bits) { return bits == 0 ? 1 : (bits + kBits - 1) / kBits; }
std::uint64_t bitOf(size_t index) { return std::uint64_t{1} << (index % kBits); }

}  // namespace

void FreeSlots::Grow(size_t count) {
  if (count <= slots_) return;
  slots_ = count;
  if (levels_.empty()) levels_.emplace_back();
  levels_[0].resize(wordsFor(count), 0);
  for (size_t level = 1;; ++level) {
    const size_t below = levels_[level - 1].size();
    if (below == 1 && level == levels_.size()) break;  // a single word at the top
    if (level == levels_.size()) {
      // A new top: it summarises the words below as they stand.
      std::vector<std::uint64_t> summary(wordsFor(below), 0);
      for (size_t word = 0; word < below; ++word)
        if (levels_[level - 1][word] != 0) summary[word / kBits] |= bitOf(word);
      levels_.push_back(std::move(summary));
    } else {
      levels_[level].resize(wordsFor(below), 0);
    }
  }
}

void FreeSlots::Insert(size_t slot) {
  if (slot >= slots_) return;
  size_t index = slot;
  for (auto& level : levels_) {
    std::uint64_t& word = level[index / kBits];
    const bool wasEmpty = word == 0;
    word |= bitOf(index);
    if (!wasEmpty) return;  // the levels above already know this word has members
    index /= kBits;
  }
}

void FreeSlots::Erase(size_t slot) {
  if (slot >= slots_) return;
  size_t index = slot;
  for (auto& level : levels_) {
    std::uint64_t& word = level[index / kBits];
    word &= ~bitOf(index);
    if (word != 0) return;  // still members here: the levels above stay as they are
    index /= kBits;
  }
}

bool FreeSlots::Contains(size_t slot) const {
  return slot < slots_ && (levels_[0][slot / kBits] & bitOf(slot)) != 0;
}

std::optional<size_t> FreeSlots::Lowest() const {
  if (levels_.empty() || levels_.back()[0] == 0) return std::nullopt;
  size_t index = 0;
  for (size_t level = levels_.size(); level-- > 0;)
    index = index * kBits + static_cast<size_t>(std::countr_zero(levels_[level][index]));
  return index;
}
