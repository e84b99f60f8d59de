/*
 * Reduces the saved settings to a small ledger and compares two such ledgers, turning each rule
 * that fails into a readable line. ReadLedger has to be called once before and once after a level,
 * since BrokenRules sees nothing but the two snapshots. Neither function writes to the store or
 * keeps state between calls.
 */
#include "app/soak_rules.h"

#include "frame/item_type.h"
#include "frame/saved_keys.h"
#include "platform/store/store.h"

namespace bf::app::soak {
namespace {

// Item keys are "Wizard3", "Hero2", and "Hero2Available" for a hero a chest granted.
bool IsOwnershipKey(const std::string& key) {
  for (const ItemType type : {ItemType::Wizard, ItemType::Hero}) {
    const std::string prefix = ItemTypeName(type);
    if (key.rfind(prefix, 0) != 0 || key.size() == prefix.size()) continue;
    // For "Hero2Available" the scan starts at 4 and stops at 5, leaving "Available"; a key such as
    // "Hero2x" leaves "x" and is refused.
    size_t digits = prefix.size();
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
    if (digits == prefix.size()) continue;
    const std::string rest = key.substr(digits);
    if (rest.empty() || rest == "Available") return true;
  }
  return false;
}

std::string Counter(const char* name, int32_t from, int32_t to) {
  return "\"" + std::string(name) + "\" went from " + std::to_string(from) + " to " + std::to_string(to);
}

}  // namespace

Ledger ReadLedger(const SettingsStore& store) {
  Ledger ledger;
  ledger.coins = store.GetInt(SavedKeys::Coins, 0);
  ledger.currentLevel = store.GetInt(SavedKeys::currentLevel, 0);
  ledger.level = store.GetInt(SavedKeys::level, 0);
  // A key stored with 0 is not owned, so an item set back to 0 shows up as lost.
  for (const auto& key : store.Keys())
    if (IsOwnershipKey(key) && store.GetInt(key, 0) > 0) ledger.owned.insert(key);
  return ledger;
}

std::vector<std::string> BrokenRules(const Ledger& before, const Ledger& after) {
  std::vector<std::string> broken;
  if (after.coins < 0) broken.push_back("the wallet holds " + std::to_string(after.coins) + " coins");
  // From 3, both 3 (not won) and 4 pass, while 2 and 5 are reported.
  if (after.currentLevel < before.currentLevel || after.currentLevel > before.currentLevel + 1)
    broken.push_back(Counter(SavedKeys::currentLevel, before.currentLevel, after.currentLevel) +
                     " in one level");
  if (after.level < before.level || after.level > before.level + 1)
    broken.push_back(Counter(SavedKeys::level, before.level, after.level) + " in one level");
  if (after.level > after.currentLevel)
    broken.push_back("\"level\" " + std::to_string(after.level) + " is ahead of \"currentLevel\" " +
                     std::to_string(after.currentLevel));
  // Any key new to `owned` counts: a fall from 500 to 200 coins passes if "Wizard3" has appeared
  // and is reported if nothing has.
  bool boughtSomething = false;
  for (const auto& item : after.owned)
    if (!before.owned.count(item)) boughtSomething = true;
  for (const auto& item : before.owned)
    if (!after.owned.count(item)) broken.push_back("\"" + item + "\" was owned and is no longer");
  if (after.coins < before.coins && !boughtSomething)
    broken.push_back("the wallet went from " + std::to_string(before.coins) + " to " + std::to_string(after.coins) +
                     " coins with nothing bought");
  return broken;
}

}  // namespace bf::app::soak
