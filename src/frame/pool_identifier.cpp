#include "frame/pool_identifier.h"

// Unique names and non-negative counts are checked over the whole list by ObjectPoolsManager.
BF_RECORD(PoolIdentifier) {
  t.field("poolName", &PoolIdentifier::poolName)
      .field("objectToPool", &PoolIdentifier::objectToPool)
      .field("startingPoolNumber", &PoolIdentifier::startingPoolNumber);
}
