#pragma once
// The scene's registry of object pools by name. Shooters take a ready projectile with NextFree and
// hand it back with ReleaseObject under the same name, instead of creating and destroying an
// object per shot. The pools declared in the scene are made at creation, so every start-up and
// every frame finds them ready.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/object_recycler.h"
#include "frame/pool_identifier.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class ObjectPoolsManager : public bf::Component {
 public:
  // Overwritten by every newcomer.
  static inline bf::Handle<ObjectPoolsManager> Instance;
  // Pool names are unique and counts are not negative; loading the scene reports both.
  std::vector<PoolIdentifier> initialAvailablePools;

  void Awake() override;

  // A pool made at run time, of 3 copies or of `initialPoolAmount` copies. A name already in use
  // keeps its pool (logged); a negative amount makes an empty pool that grows on first use.
  void CreatePoolForObject(const std::string& poolname, const bf::PrefabRef& objectToPool);
  void CreatePoolForObject(const std::string& poolname, const bf::PrefabRef& objectToPool,
                           int initialPoolAmount);

  // A free copy from the named pool, activated; nothing (and nothing made) for an unknown name.
  bf::GameObject* NextFree(const std::string& poolName);
  // Deactivates the object; an unknown name leaves it active and untouched.
  void ReleaseObject(const std::string& poolName, bf::GameObject* objectToReleaseBackToPool);

  // The live pool of that name, or nothing.
  const ObjectRecycler* FindPool(const std::string& poolName) const;

 private:
  std::map<std::string, std::unique_ptr<ObjectRecycler>> _activePools;
};
