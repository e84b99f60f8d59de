#pragma once
// Base of everything that lives in a scene, and the handles that notice when it is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/object_pool.h"

namespace bf {

// Shared by an object and every handle to it; flips to false when the object is destroyed.
struct LifeToken {
  bool alive = true;
  uint32_t holders = 0;  // the object and the handles that keep this token
};

// A counted hold on a LifeToken, as small as a pointer. A battle keeps hundreds of thousands of
// objects, each with its token: the tokens come from blocks of many instead of a heap block each.
// Scene objects belong to one thread, so the count needs no atomics.
class LifeRef {
 public:
  LifeRef() = default;
  LifeRef(std::nullptr_t) {}
  // A fresh token that is alive, held by the new LifeRef alone.
  static LifeRef Make();
  LifeRef(const LifeRef& other) : token_(other.token_) {
    if (token_) ++token_->holders;
  }
  LifeRef(LifeRef&& other) noexcept : token_(std::exchange(other.token_, nullptr)) {}
  LifeRef& operator=(LifeRef other) noexcept {
    std::swap(token_, other.token_);
    return *this;
  }
  ~LifeRef() {
    if (token_ && --token_->holders == 0) Release(token_);
  }

  LifeToken* get() const { return token_; }
  LifeToken* operator->() const { return token_; }
  explicit operator bool() const { return token_ != nullptr; }

 private:
  static void Release(LifeToken* token);
  LifeToken* token_ = nullptr;
};

// Objects and components come from pools by size (object_pool.h); deleting one through its base
// gives back its own size, as the destructor is virtual.
class Object : public object_pool::Pooled {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const LifeRef& lifeToken() const { return life_; }
  // True once Destroy() was asked for; the object still exists until the end of the frame.
  bool destroyPending() const { return destroyPending_; }
  unsigned long instanceId() const { return id_; }

 protected:
  void markDead() { life_->alive = false; }

 private:
  friend class Engine;
  friend class GameObject;
  LifeRef life_;
  unsigned long id_;
  bool destroyPending_ = false;
};

// A reference to a scene object or component that turns empty when its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) {
    reset(other.get());
  }

  void reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->lifeToken() : nullptr;
  }
  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Two handles are equal when they name the same live target, or are both empty.
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // The raw target even when destroyed, for identity only (never dereference it).
  const void* identity() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  LifeRef life_;
};

template <class To, class From>
Handle<To> handle_cast(const Handle<From>& h) {
  return Handle<To>(dynamic_cast<To*>(h.get()));
}

}  // namespace bf
