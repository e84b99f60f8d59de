#pragma once
// Memory for scene objects and components, in pools by size. A battle makes hundreds of thousands
// of them, and every frame walks them kind by kind (every agent, every collider, every behaviour).
// From the general heap each kind lies scattered among all the others and a walk waits on memory
// at nearly every step; from a pool of blocks of one size, those made one after another lie one
// after another, so a walk reads memory almost in order. Objects and components belong to the
// engine's thread, so the pools take no locks.
//
// Under a sanitizer every block comes from the general heap, so the sanitizer still sees each one.
#include <cstddef>

namespace bf::object_pool {

void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;

// A base for what a frame walks beside its objects (a unit's state machine, a collider's
// physics entry): made with new, it comes from the pools too.
struct Pooled {
  static void* operator new(std::size_t bytes) { return Allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { Release(block, bytes); }
};

// The same for a container's memory (a unit's lists of transitions).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { Release(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace bf::object_pool
