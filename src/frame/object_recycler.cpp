#include "frame/object_recycler.h"

#include <memory>

#include "platform/core/component.h"

namespace {

// Rides on every copy of a pool: whenever the copy goes in or out of the scene's activity, the
// pool's free set follows. A copy that is destroyed leaves the set for good.
class PooledCopy : public bf::Component {
 public:
  std::weak_ptr<FreeSlots> pool;
  size_t slot = 0;

  void OnEnable() override {
    if (auto free = pool.lock()) free->Erase(slot);
  }
  void OnDisable() override {
    if (auto free = pool.lock()) free->Insert(slot);
  }
  void OnDestroy() override {
    if (auto free = pool.lock()) free->Erase(slot);
  }
};

}  // namespace

ObjectRecycler::ObjectRecycler(const bf::PrefabRef& objectToPool, int startingCount, bf::GameObject& holder)
    : _poolsManager(&holder), objectToRecycle(objectToPool) {
  const int count = startingCount > 0 ? startingCount : 0;
  _objectList.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) MakeCopy(/*startFree=*/true);
}

bf::GameObject* ObjectRecycler::NextFree() {
  while (const std::optional<size_t> slot = _free->Lowest()) {
    bf::GameObject* copy = _objectList[*slot].get();
    // Out of the set before its activation hooks run, so a hook that takes from this pool gets
    // another copy.
    _free->Erase(*slot);
    // A copy destroyed by other code is gone for good; it cannot be handed out again.
    if (!copy || copy->destroyPending()) continue;
    copy->SetActive(true);
    // Under a holder that is switched off it is still not in the scene, so still free.
    if (!copy->activeInHierarchy()) _free->Insert(*slot);
    return copy;
  }
  bf::GameObject* copy = MakeCopy(/*startFree=*/false);
  if (copy) copy->SetActive(true);
  return copy;
}

void ObjectRecycler::FreeObject(bf::GameObject* objectToFree) {
  if (objectToFree) objectToFree->SetActive(false);
}

bf::GameObject* ObjectRecycler::MakeCopy(bool startFree) {
  bf::GameObject* copy = bf::Instantiate(objectToRecycle);  // logs when the template is missing
  if (!copy) return nullptr;
  if (startFree) copy->SetActive(false);
  if (bf::GameObject* holder = _poolsManager.get()) copy->transform().SetParent(&holder->transform());
  const size_t slot = _objectList.size();
  _objectList.emplace_back(copy);
  _free->Grow(_objectList.size());
  auto* marker = copy->AddComponent<PooledCopy>();
  marker->pool = _free;
  marker->slot = slot;
  if (!copy->activeInHierarchy()) _free->Insert(slot);
  return copy;
}
