#pragma once
// The chest panel a victory can offer: one button opens the chest, granting at random a hero the
// player does not have yet and showing it on a card; the next press closes the panel. The panel
// hides itself when every hero is already available.
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/shop_item_data.h"

class ChestManager : public bf::Component {
 public:
  // Every hero the chest can grant, in order; the record at position k has index k.
  std::vector<bf::AssetRef<ShopItemData>> herosData;
  bf::Handle<bf::GameObject> chest;
  bf::Handle<bf::GameObject> chestCard;  // carries a ChestCard
  bf::Handle<bf::Button> button;

  void Start() override;

  void OpenChest();
  // Hides the panel (the continue press after the chest has opened, or the back key).
  void CloseChestPanel();
  // Whether this showing of the panel has granted its hero already.
  bool opened() const { return _opened; }

  // Whether any hero of the list is still to be granted (what the victory panel asks before it
  // offers the chest).
  bool HasUnavailableHero() const;
  // Availability saved by earlier runs, applied to the shared records, so a granted hero stays
  // granted after the app restarts.
  void RestoreSavedAvailability();

  static constexpr const char* kOpenCaption = "Tap to open";
  static constexpr const char* kContinueCaption = "Tap to continue";

 private:
  void Initialize();
  void SubscribeToEvents();

  bf::Handle<bf::Text> buttonText;
  std::vector<bf::AssetRef<ShopItemData>> unAvailableHeros;
  bool _opened = false;
};
