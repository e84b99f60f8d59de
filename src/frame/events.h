#pragma once
// Multicast events: ordered handler lists. Raise calls every handler in the order of
// subscription, at once, on the caller's thread. A handler bound to a component is skipped once
// that component is destroyed; handlers are never withdrawn.
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

#include "frame/item_type.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

template <class... Args>
class EventOf {
 public:
  using Handler = std::function<void(Args...)>;

  // A free handler: runs as long as the event exists.
  void Subscribe(Handler handler) { handlers_.push_back({std::move(handler), nullptr}); }
  // A handler bound to an owner: skipped once the owner no longer exists.
  void Subscribe(const bf::Object* owner, Handler handler) {
    handlers_.push_back({std::move(handler), owner ? owner->lifeToken() : nullptr});
  }
  // A member function of the owner. Its parameters only need to accept the event's arguments,
  // so a handler may take `const bf::Vector3&` for a Vector3Event.
  template <class C, class... Params>
  void Subscribe(C* owner, void (C::*method)(Params...)) {
    static_assert(std::is_base_of_v<bf::Object, C>,
                  "the owner of a bound handler must be a scene object or component");
    static_assert(std::is_invocable_v<void (C::*)(Params...), C*, Args...>,
                  "the handler's parameters do not accept the event's arguments");
    Subscribe(static_cast<const bf::Object*>(owner), [owner, method](Args... a) { (owner->*method)(a...); });
  }

  void Raise(Args... args) const {
    // Handlers added while raising wait for the next raise; a deque keeps the running one in place.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      const Entry& e = handlers_[i];
      if (e.owner && !e.owner->alive) continue;
      e.handler(args...);
    }
  }

  size_t handlerCount() const { return handlers_.size(); }

 private:
  struct Entry {
    Handler handler;
    bf::LifeRef owner;
  };
  std::deque<Entry> handlers_;
};

using Event = EventOf<>;
using IntEvent = EventOf<int>;
using FloatEvent = EventOf<float>;
using ObjectEvent = EventOf<bf::GameObject*>;
using Vector3Event = EventOf<bf::Vector3>;
using ItemTypeEvent = EventOf<ItemType>;
