#pragma once
// Handlers that code adds to a control: a button's press, a toggle's or a slider's change.
// A handler may carry an action name ("Dialog.Yes") so the automation driver can find the
// control by it, and may belong to a component, after whose destruction it is skipped.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bf {

template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler handler, std::string actionName = {}) {
    listeners_.push_back({std::move(handler), std::move(actionName), {}, false});
  }
  void AddListener(Component* owner, Handler handler, std::string actionName = {}) {
    listeners_.push_back({std::move(handler), std::move(actionName), Handle<Component>(owner), owner != nullptr});
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    // Runs the handlers as they were when the event fired: one added or removed meanwhile
    // counts from the next time, and a handler may even destroy the control that holds this.
    const std::vector<Listener> current = listeners_;
    for (const Listener& l : current) {
      if (l.owned && !l.owner) continue;
      if (l.handler) l.handler(args...);
    }
  }

  // The action names of the live labelled handlers, in the order they were added.
  std::vector<std::string> ActionNames() const {
    std::vector<std::string> out;
    for (const Listener& l : listeners_)
      if (!l.actionName.empty() && !(l.owned && !l.owner)) out.push_back(l.actionName);
    return out;
  }

 private:
  struct Listener {
    Handler handler;
    std::string actionName;
    Handle<Component> owner;
    bool owned = false;
  };
  std::vector<Listener> listeners_;
};

}  // namespace bf
