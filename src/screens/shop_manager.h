#pragma once
// The shop panel of the menu: two tabs (wizards, heroes), each with its unlocked entries above a
// divider and its locked ones below. Places the entries at start-up, lays the sections out
// again when an entry unlocks, switches tabs and saves the selected unit.
#include <vector>

#include "frame/item_type.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "screens/shop_item.h"

class ShopManager : public bf::Component {
 public:
  // Keep-first.
  static inline bf::Handle<ShopManager> Instance;

  bf::Handle<bf::GameObject> wizardsLockedParent;
  bf::Handle<bf::GameObject> wizardsUnlockedParent;
  bf::Handle<bf::GameObject> herosLockedParent;
  bf::Handle<bf::GameObject> herosUnlockedParent;
  float anchorMax1Row = 0.55f;
  float anchorMax2Row = 0.42f;
  std::vector<bf::Handle<bf::GameObject>> tabs;
  std::vector<bf::Handle<bf::GameObject>> tabButtonImages;
  std::vector<bf::Handle<ShopItem>> shopItems;

  // Where the divider sits with one row of unlocked entries, and with two.
  static constexpr float kPartition1Row = 0.567f;
  static constexpr float kPartition2Row = 0.4353695f;

  void Awake() override;
  void Start() override;

  void OpenTab(int index);
  // Saves `id` as the unit taken into battle and announces the change.
  void SelectItem(int id);

  bf::GameObject* LockedParent(ItemType type) const;
  bf::GameObject* UnlockedParent(ItemType type) const;

 private:
  void CheckTab(ItemType type);
  void SetLockedSectionAnchors(bf::GameObject* unlockedSection, bf::GameObject* lockedSection);
  void LayOut(ItemType type);
};
