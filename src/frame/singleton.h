#pragma once
// Scene-wide singletons. A manager publishes itself in a static `Instance` (a bf::Handle) in its
// creation hook, before any start-up code of the scene runs. The handle turns empty when the
// registered component is destroyed, so a registration counts only while its component exists
// and the managers of the next scene take the slots over without any clean-up.
//
//   class CoinManager : public bf::Component {
//    public:
//     static inline bf::Handle<CoinManager> Instance;
//     void Awake() override { singleton::KeepFirst(Instance, *this); }
//   };
//
// Game code reaches a manager at the moment of use: `if (CoinManager::Instance) ...`,
// `EventManager::Instance->OnBattleWon.Raise()`.
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace singleton {

// Registers `self` only if no live component holds the slot; a newcomer lives on unregistered.
// Returns whether `self` is the registered one.
template <class T>
bool KeepFirst(bf::Handle<T>& slot, T& self) {
  if (slot && slot.get() != &self) return false;
  slot.reset(&self);
  return true;
}

// Keeps the first; a newcomer destroys its own scene object. The newcomer component is marked
// for destruction as well, so it is never enabled or started in the frame its object still lives.
template <class T>
bool KeepFirstOrDestroyNewcomer(bf::Handle<T>& slot, T& self) {
  if (KeepFirst(slot, self)) return true;
  bf::Destroy(&self);
  bf::Destroy(&self.gameObject());
  return false;
}

// The newcomer wins: the registered component (not its scene object) is destroyed.
template <class T>
void Replace(bf::Handle<T>& slot, T& self) {
  if (T* previous = slot.get(); previous && previous != &self) bf::Destroy(previous);
  slot.reset(&self);
}

// The newcomer takes the slot; the registered one lives on, unregistered.
template <class T>
void Overwrite(bf::Handle<T>& slot, T& self) {
  slot.reset(&self);
}

}  // namespace singleton
