/*
 * Builds the numbered and per-item keys by plain joining, so LevelReached(3) gives "level3".
 */
#include "frame/saved_keys.h"

namespace SavedKeys {

std::string LevelReached(int n) { return std::string(level) + std::to_string(n); }

std::string ItemUnlocked(ItemType type, int id) {
  return std::string(ItemTypeName(type)) + std::to_string(id);
}

// Extends the unlock key, so hero 2 gives "Hero2ads".
std::string ItemAdsWatched(ItemType type, int id) { return ItemUnlocked(type, id) + "ads"; }

std::string HeroAvailable(const std::string& itemName) { return itemName + "Available"; }

}  // namespace SavedKeys
