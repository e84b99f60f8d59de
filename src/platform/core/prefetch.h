#pragma once
// Asking for memory before it is used. A pass over many objects that each lie in memory of their
// own waits for each in turn; asking for the ones a few places ahead early lets their memory
// arrive while the current one is worked on.
#include <cstddef>
#include <cstdint>

namespace bf {

// Every cache line of [at, at + bytes). Always inlined: the compiler finds that a function of its
// own doing nothing but this has no effect, and drops the calls to it.
[[gnu::always_inline]] inline void Prefetch(const void* at, size_t bytes = 1) {
  constexpr uintptr_t kLine = 64;
  const uintptr_t first = reinterpret_cast<uintptr_t>(at) & ~(kLine - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(at) + bytes;
  for (uintptr_t line = first; line < end; line += kLine) __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace bf
