/*
 * Keeps one ObjectRecycler per pool name and passes each take or release to it after a map lookup.
 * Awake publishes the component and then builds the pools listed in the scene, through the same
 * call that run-time pools use. Each pool gets a holder object of its own, hung under this
 * component's transform. The load check at the end reports faults in the scene's list, each with
 * the path of the entry.
 */
#include "frame/object_pools_manager.h"

#include <set>

#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

void ObjectPoolsManager::Awake() {
  singleton::Overwrite(Instance, *this);
  for (const PoolIdentifier& pool : initialAvailablePools)
    CreatePoolForObject(pool.poolName, pool.objectToPool, pool.startingPoolNumber);
}

void ObjectPoolsManager::CreatePoolForObject(const std::string& poolname, const bf::PrefabRef& objectToPool) {
  CreatePoolForObject(poolname, objectToPool, 3);
}

void ObjectPoolsManager::CreatePoolForObject(const std::string& poolname, const bf::PrefabRef& objectToPool,
                                             int initialPoolAmount) {
  // Scene data with these faults does not load; pools made at run time are only logged, so a
  // bad call costs its pool and never the game.
  if (_activePools.count(poolname)) {
    bf::Debug::Log("ObjectPoolsManager: a pool named \"" + poolname +
                   "\" already exists; the first one is kept");
    return;
  }
  if (initialPoolAmount < 0) {
    bf::Debug::Log("ObjectPoolsManager: the pool \"" + poolname + "\" cannot start with " +
                   std::to_string(initialPoolAmount) + " copies; it starts empty");
    initialPoolAmount = 0;
  }
  // Made only after the name check, or a refused duplicate would leave an empty holder behind.
  bf::GameObject* holder = bf::CreateGameObject(poolname, &transform());
  _activePools.emplace(poolname, std::make_unique<ObjectRecycler>(objectToPool, initialPoolAmount, *holder));
}

// When all 3 copies of a pool are in use the recycler makes a fourth, so null means an unknown
// name or a template that cannot be copied.
bf::GameObject* ObjectPoolsManager::NextFree(const std::string& poolName) {
  const auto found = _activePools.find(poolName);
  return found == _activePools.end() ? nullptr : found->second->NextFree();
}

void ObjectPoolsManager::ReleaseObject(const std::string& poolName,
                                       bf::GameObject* objectToReleaseBackToPool) {
  // The name only picks the recycler that deactivates the object; the copy's own marker returns it
  // to the pool that made it.
  const auto found = _activePools.find(poolName);
  if (found != _activePools.end()) found->second->FreeObject(objectToReleaseBackToPool);
}

// Pools are never erased from the map, so the pointer holds while this component exists.
const ObjectRecycler* ObjectPoolsManager::FindPool(const std::string& poolName) const {
  const auto found = _activePools.find(poolName);
  return found == _activePools.end() ? nullptr : found->second.get();
}

BF_COMPONENT(ObjectPoolsManager) {
  t.field("initialAvailablePools", &ObjectPoolsManager::initialAvailablePools);
  t.check([](const ObjectPoolsManager& m, bf::LoadContext& ctx, const std::string& path) {
    std::set<std::string> names;
    for (size_t i = 0; i < m.initialAvailablePools.size(); ++i) {
      const PoolIdentifier& pool = m.initialAvailablePools[i];
      const std::string at = path + "/initialAvailablePools/" + std::to_string(i);
      // For equal names at 0 and 1 the error points at entry 1.
      if (!names.insert(pool.poolName).second)
        ctx.Error(at + "/poolName",
                  "a pool named \"" + pool.poolName + "\" is declared twice (pool names must be unique)");
      if (pool.startingPoolNumber < 0)
        ctx.Error(at + "/startingPoolNumber",
                  "a pool cannot start with " + std::to_string(pool.startingPoolNumber) + " copies");
      // An empty reference that still carries a name passes here.
      if (!pool.objectToPool && pool.objectToPool.name.empty())
        ctx.Error(at + "/objectToPool", "a pool needs a template to copy");
    }
  });
}
