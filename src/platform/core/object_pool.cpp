#include "platform/core/object_pool.h"

#include <cstdint>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define BF_OBJECT_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BF_OBJECT_POOL_OFF 1
#endif
#endif

#ifdef BF_OBJECT_POOL_OFF

namespace bf::object_pool {

void* Allocate(std::size_t bytes) { return ::operator new(bytes); }
void Release(void* block, std::size_t) noexcept { ::operator delete(block); }

}  // namespace bf::object_pool

#else

namespace bf::object_pool {

namespace {

// Sizes are rounded up to the grain; larger blocks come from the general heap. Each pool hands
// out its chunk's blocks in order and keeps freed ones for reuse; chunks are never given back:
// the next battle reuses them.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizePool {
  FreeBlock* free = nullptr;
  char* fresh = nullptr;  // the untouched rest of the newest chunk
  char* freshEnd = nullptr;
};

// Never torn down: objects in static storage may go after it would.
SizePool* Pools() {
  static SizePool* pools = new SizePool[kLargest / kGrain + 1]();
  return pools;
}

// A block of `bytes` (at most kLargest) takes this many grains, and comes from that size's pool.
std::size_t Grains(std::size_t bytes) { return bytes == 0 ? 1 : (bytes + kGrain - 1) / kGrain; }
SizePool& PoolOf(std::size_t bytes) { return Pools()[Grains(bytes)]; }

// Chunks are cut in turn from regions of kRegionBytes. On Linux a region is asked to be backed by
// huge pages: a battle's walks reach across a hundred megabytes of objects, and with small pages
// nearly every step would also miss the processor's table of pages. Only the region being cut
// holds memory not yet handed out, so at most one region's worth is spare.
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;
char* regionNext = nullptr;
char* regionEnd = nullptr;

char* NewRegion() {
#ifdef __linux__
  // Twice the size, so a part aligned to a huge page can be kept and the rest given back.
  void* mapped = mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped != MAP_FAILED) {
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kRegionBytes - 1) & ~(std::uintptr_t{kRegionBytes} - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + 2 * kRegionBytes - (aligned + kRegionBytes); tail > 0)
      munmap(reinterpret_cast<void*>(aligned + kRegionBytes), tail);
    auto* region = reinterpret_cast<char*>(aligned);
    madvise(region, kRegionBytes, MADV_HUGEPAGE);  // a hint: without huge pages it works the same
    return region;
  }
#endif
  return static_cast<char*>(::operator new(kRegionBytes));
}

char* NewChunk() {
  if (regionNext == regionEnd) {
    regionNext = NewRegion();
    regionEnd = regionNext + kRegionBytes;
  }
  char* chunk = regionNext;
  regionNext += kChunkBytes;
  return chunk;
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes > kLargest) return ::operator new(bytes);
  SizePool& pool = PoolOf(bytes);
  if (FreeBlock* block = pool.free) {
    pool.free = block->next;
    return block;
  }
  const std::size_t size = Grains(bytes) * kGrain;
  if (static_cast<std::size_t>(pool.freshEnd - pool.fresh) < size) {
    pool.fresh = NewChunk();
    pool.freshEnd = pool.fresh + kChunkBytes;
  }
  void* block = pool.fresh;
  pool.fresh += size;
  return block;
}

void Release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  SizePool& pool = PoolOf(bytes);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free;
  pool.free = freed;
}

}  // namespace bf::object_pool

#endif
