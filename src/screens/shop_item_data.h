#pragma once
// A unit as the shop and the chest describe it, kept as a data asset (resources/Shop/...). The
// chest reads the name, its place in the chest's list, the picture and whether the player has
// the unit; `isAvailable` changed at run time is seen by every reader until the app closes.
#include <string>

#include "frame/item_type.h"
#include "platform/assets/asset_database.h"
#include "platform/ui/sprite.h"

class ShopItemData : public bf::DataAsset {
 public:
  ItemType itemType = ItemType::Wizard;
  std::string itemName;
  std::string description;
  int index = 0;
  int cost = 0;
  int adsCount = 0;
  bf::SpriteRef sprite;
  bool isUnlocked = false;
  bool isAvailable = false;
  // Looks of the unit on a shop stand; no screen of the game reads them.
  std::string materialCharacter;
  std::string materialEyes;
  std::string materialWeapon;
  std::string materialUnavaiable;
};
