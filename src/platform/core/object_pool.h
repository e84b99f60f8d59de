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

}  // namespace bf::object_pool
