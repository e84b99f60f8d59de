#pragma once
// The components an object owns, in the order they were added. A vector of owning pointers, in
// 16 bytes instead of a std::vector's 24: the count and the room fit in 32 bits each, and a
// battle holds half a million objects. Walked like a vector (range for, size, [i]).
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/component.h"

namespace bf {

class ComponentList {
 public:
  using value_type = std::unique_ptr<Component>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList() {
    // First to last, as a std::vector frees its elements: a component's end may remove it from
    // lists whose order matters.
    for (uint32_t i = 0; i < size_; ++i) items_[i].~value_type();
    ::operator delete(items_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  value_type& operator[](size_t i) { return items_[i]; }
  const value_type& operator[](size_t i) const { return items_[i]; }
  iterator begin() { return items_; }
  iterator end() { return items_ + size_; }
  const_iterator begin() const { return items_; }
  const_iterator end() const { return items_ + size_; }

  void push_back(value_type item) {
    if (size_ == capacity_) grow();
    new (items_ + size_) value_type(std::move(item));
    ++size_;
  }
  // Removes one entry, keeping the order of the others.
  void erase(iterator at) {
    for (iterator i = at; i + 1 != end(); ++i) *i = std::move(*(i + 1));
    items_[--size_].~value_type();
  }

 private:
  void grow() {
    const uint32_t room = capacity_ ? capacity_ * 2 : 1;
    auto* items = static_cast<value_type*>(::operator new(sizeof(value_type) * room));
    for (uint32_t i = 0; i < size_; ++i) {
      new (items + i) value_type(std::move(items_[i]));
      items_[i].~value_type();
    }
    ::operator delete(items_);
    items_ = items;
    capacity_ = room;
  }

  value_type* items_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace bf
