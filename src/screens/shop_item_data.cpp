/*
 * Registers ShopItemData as a data asset by binding each field to its key, with a check that
 * reports an empty name or a negative index through the load context.
 */
#include "screens/shop_item_data.h"

#include "platform/assets/registry.h"

BF_ASSET(ShopItemData) {
  t.field("itemType", &ShopItemData::itemType)
      .field("itemName", &ShopItemData::itemName)
      .field("description", &ShopItemData::description)
      .field("index", &ShopItemData::index)
      .field("cost", &ShopItemData::cost)
      .field("adsCount", &ShopItemData::adsCount)
      .field("sprite", &ShopItemData::sprite)
      .field("isUnlocked", &ShopItemData::isUnlocked)
      .field("isAvailable", &ShopItemData::isAvailable)
      .field("materialCharacter", &ShopItemData::materialCharacter)
      .field("materialEyes", &ShopItemData::materialEyes)
      .field("materialWeapon", &ShopItemData::materialWeapon)
      .field("materialUnavaiable", &ShopItemData::materialUnavaiable)
      .check([](const ShopItemData& d, bf::LoadContext& ctx, const std::string& path) {
        // The two tests are independent, so an asset that fails both reports both, each under its
        // own field's path.
        if (d.itemName.empty()) ctx.Error(path + "/itemName", "a unit of the shop needs a name");
        if (d.index < 0) ctx.Error(path + "/index", "must not be negative");
      });
}
