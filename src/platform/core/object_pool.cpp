#include "platform/core/object_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define BF_OBJECT_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BF_OBJECT_POOL_OFF 1
#endif
#endif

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

}  // namespace

void* Allocate(std::size_t bytes) {
#ifdef BF_OBJECT_POOL_OFF
  return ::operator new(bytes);
#else
  if (bytes > kLargest) return ::operator new(bytes);
  const std::size_t grains = bytes == 0 ? 1 : (bytes + kGrain - 1) / kGrain;
  SizePool& pool = Pools()[grains];
  if (FreeBlock* block = pool.free) {
    pool.free = block->next;
    return block;
  }
  const std::size_t size = grains * kGrain;
  if (static_cast<std::size_t>(pool.freshEnd - pool.fresh) < size) {
    pool.fresh = static_cast<char*>(::operator new(kChunkBytes));
    pool.freshEnd = pool.fresh + kChunkBytes;
  }
  void* block = pool.fresh;
  pool.fresh += size;
  return block;
#endif
}

void Release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
#ifdef BF_OBJECT_POOL_OFF
  ::operator delete(block);
#else
  if (bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t grains = bytes == 0 ? 1 : (bytes + kGrain - 1) / kGrain;
  SizePool& pool = Pools()[grains];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free;
  pool.free = freed;
#endif
}

}  // namespace bf::object_pool
