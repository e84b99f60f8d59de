#pragma once
// A pool of copies of one template, all hanging under one holder object. A copy is free exactly
// when it is not active in the scene, whoever deactivated it (its own pool, another pool's
// release, or a parent switched off). The pool never forgets, destroys or shrinks; it grows by one
// whenever every copy is in use.
//
// Each copy carries a small marker whose activation hooks keep the pool's set of free copies in
// step with the copy itself, so taking the earliest-made free copy and giving one back cost the
// same with ten copies in flight or ten thousand.
#include <memory>
#include <vector>

#include "frame/events.h"
#include "frame/free_slots.h"
#include "platform/assets/prefab.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class ObjectRecycler {
 public:
  // Makes `startingCount` copies, each deactivated and hung under `holder`.
  ObjectRecycler(const bf::PrefabRef& objectToPool, int startingCount, bf::GameObject& holder);

  // The earliest-made free copy, activated; a new copy when every one is in use. Nothing only
  // when the template cannot be copied.
  bf::GameObject* NextFree();
  // Deactivates the object and nothing else: its place and state are the caller's to reset.
  void FreeObject(bf::GameObject* objectToFree);

  bf::GameObject* holder() const { return _poolsManager.get(); }
  // Every copy ever made for this pool, in creation order.
  const std::vector<bf::Handle<bf::GameObject>>& objects() const { return _objectList; }

  // Declared for listeners of the pool's counts; nothing raises it and the two counters stay as
  // declared.
  EventOf<int, int> OnObjectRecylerChanged;  // (available, total)

 private:
  bf::GameObject* MakeCopy(bool startFree);

  bf::Handle<bf::GameObject> _poolsManager;
  bf::PrefabRef objectToRecycle;
  int _totalObjectsInPool = 0;
  int _freeObjectsRemaining = 0;
  std::vector<bf::Handle<bf::GameObject>> _objectList;
  // The places in _objectList of the free copies. Shared with the copies' markers, which outlive
  // the pool when the scene ends; they find it gone and do nothing.
  std::shared_ptr<FreeSlots> _free = std::make_shared<FreeSlots>();
};
