#pragma once
// One entry of the shop: a wizard or a hero, locked until bought for coins or earned with a
// number of watched rewarded ads, then selectable as the unit the player takes into battle.
// Everything it shows is rebuilt from the saved settings each time it is enabled.
#include <string>

#include "frame/item_type.h"
#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ShopItem : public bf::Component {
 public:
  ItemType itemType = ItemType::Wizard;
  int id = 0;
  int adsToWatch = 0;  // 0: not offered for ads
  int cost = 0;        // 0: not offered for coins
  bf::Handle<bf::Image> itemImage;
  bf::Handle<bf::Image> lockImage;
  bf::Handle<bf::Image> frameLocked;
  bf::Handle<bf::Image> selectionUI;
  bf::Handle<bf::Button> selectionButton;
  bf::Handle<bf::Button> adButton;
  bf::Handle<bf::Button> buyButton;
  bf::Handle<bf::Text> costText;
  bf::Handle<bf::Text> adsCountText;
  bool isUnlocked = true;
  // The unit's template, pictured on the entry when the run draws (else the entry's plain tile).
  bf::PrefabRef unitTemplate;

  void OnEnable() override;
  void Start() override;

  void BuyItem();
  void WatchAd();
  void SelectItem();
  // Moves the entry under the unlocked or locked grid of its type (the shop manager's).
  void SetParent();

  int adsWatched() const { return adsWatched_; }
  // The page that this entry belongs to (0 wizards, 1 heroes).
  int tabIndex() const { return itemType == ItemType::Wizard ? 0 : 1; }
  // How long the entry takes to pop in when its tab opens.
  float PopInSeconds() const;

 private:
  void Animate(int tabIndex);
  void WatchAdResult(bool val);
  void UnlockItem();
  void RefreshAdsCount();
  void ShowLockState();
  void BindButtons();
  void DrawPortrait();
  void OnHeroChanged();

  int adsWatched_ = 0;
  bf::Handle<bf::GameObject> itemLockedPanret;
  bf::Handle<bf::GameObject> itemUnlockedPanret;
};
