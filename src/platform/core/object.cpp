#include "platform/core/object.h"

#include <new>
#include <vector>

namespace bf {
namespace {
unsigned long nextObjectId = 1;

// Tokens in blocks, with the freed ones kept for reuse. The pool is never torn down: handles in
// static storage let go of their tokens after everything else is gone.
class TokenPool {
 public:
  LifeToken* Take() {
    if (!free_) Grow();
    Slot* slot = free_;
    free_ = slot->next;
    return new (&slot->token) LifeToken();
  }
  void Give(LifeToken* token) {
    token->~LifeToken();
    auto* slot = reinterpret_cast<Slot*>(token);
    slot->next = free_;
    free_ = slot;
  }

 private:
  union Slot {
    Slot() : next(nullptr) {}
    LifeToken token;
    Slot* next;
  };
  static constexpr size_t kBlockSlots = 4096;
  void Grow() {
    blocks_.push_back(std::make_unique<Slot[]>(kBlockSlots));
    Slot* block = blocks_.back().get();
    for (size_t i = kBlockSlots; i-- > 0;) {
      block[i].next = free_;
      free_ = &block[i];
    }
  }
  std::vector<std::unique_ptr<Slot[]>> blocks_;
  Slot* free_ = nullptr;
};

TokenPool& Pool() {
  static TokenPool* pool = new TokenPool();
  return *pool;
}
}  // namespace

LifeRef LifeRef::Make() {
  LifeRef ref;
  ref.token_ = Pool().Take();
  ref.token_->holders = 1;
  return ref;
}

void LifeRef::Release(LifeToken* token) { Pool().Give(token); }

Object::Object() : life_(LifeRef::Make()), id_(nextObjectId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace bf
