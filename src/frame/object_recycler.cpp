#include "frame/object_recycler.h"

ObjectRecycler::ObjectRecycler(const bf::PrefabRef& objectToPool, int startingCount, bf::GameObject& holder)
    : _poolsManager(&holder), objectToRecycle(objectToPool) {
  const int count = startingCount > 0 ? startingCount : 0;
  _objectList.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) MakeCopy(/*startFree=*/true);
}

bf::GameObject* ObjectRecycler::NextFree() {
  bf::GameObject* free = nullptr;
  for (const auto& copy : _objectList) {
    // A copy destroyed by other code is gone for good; it cannot be handed out again.
    bf::GameObject* candidate = copy.get();
    if (candidate && !candidate->activeInHierarchy() && !candidate->destroyPending()) {
      free = candidate;
      break;
    }
  }
  if (!free) free = MakeCopy(/*startFree=*/false);
  if (free) free->SetActive(true);
  return free;
}

void ObjectRecycler::FreeObject(bf::GameObject* objectToFree) {
  if (objectToFree) objectToFree->SetActive(false);
}

bf::GameObject* ObjectRecycler::MakeCopy(bool startFree) {
  bf::GameObject* copy = bf::Instantiate(objectToRecycle);  // logs when the template is missing
  if (!copy) return nullptr;
  if (startFree) copy->SetActive(false);
  if (bf::GameObject* holder = _poolsManager.get()) copy->transform().SetParent(&holder->transform());
  _objectList.emplace_back(copy);
  return copy;
}
