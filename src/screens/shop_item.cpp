/*
 * Carries one shop entry from its saved state to its unlocking and selection. OnEnable reads the
 * saved progress and refreshes labels, locks and buttons; Start subscribes to the hero and tab
 * events and draws the portrait. Coins and watched ads both end in UnlockItem, which saves the
 * result, moves the entry and selects it through ShopManager, whose event then clears the mark on
 * the other entries. ShopManager has to call SetParent beforehand, or the unlock finds no grid to
 * move the entry to.
 */
#include "screens/shop_item.h"

#include <memory>

#include "frame/currency_manager.h"
#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "platform/assets/registry.h"
#include "platform/render/render_system.h"
#include "platform/store/store.h"
#include "platform/tween/tween.h"
#include "platform/ui/sprite.h"
#include "screens/refused_cue.h"
#include "screens/rewarded_ad.h"
#include "screens/shop_manager.h"

namespace {

// Switches the part's whole game object, not just the component. A null part is skipped, so an
// entry may lack a button or a lock image.
void Show(bf::Component* part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}

// Wizards and heroes share this one key, so ids have to be unique across both types. With nothing
// saved it gives 0, a starting unit.
int SavedHero() { return bf::PlayerPrefs::GetInt(SavedKeys::Hero, 0); }

// The starting wizard and the starting hero are owned from the first run; the scene says so.
bool IsStartingUnit(int id) { return id == 0 || id == 6; }

constexpr int kShopPortraitPixels = 256;

}  // namespace

void ShopItem::OnEnable() {
  if (selectionUI) Show(selectionUI.get(), id == SavedHero());
  // Starting units keep the isUnlocked they were loaded with. For the others the saved value
  // replaces it, and a missing one counts as locked.
  if (!IsStartingUnit(id)) isUnlocked = bf::PlayerPrefs::GetInt(SavedKeys::ItemUnlocked(itemType, id), 0) > 0;
  adsWatched_ = bf::PlayerPrefs::GetInt(SavedKeys::ItemAdsWatched(itemType, id), 0);
  RefreshAdsCount();
  if (costText) costText->text = std::to_string(cost);
  ShowLockState();
  BindButtons();
}

void ShopItem::Start() {
  if (EventManager* hub = EventManager::Instance.get()) {
    hub->OnHeroChanged.Subscribe(this, &ShopItem::OnHeroChanged);
    hub->OnTabOpen.Subscribe(this, &ShopItem::Animate);
  }
  DrawPortrait();
}

void ShopItem::ShowLockState() {
  if (selectionButton) selectionButton->interactable = isUnlocked;
  Show(lockImage.get(), !isUnlocked);
  Show(frameLocked.get(), !isUnlocked);
  // The two offers are independent: a locked entry with both adsToWatch and cost set shows both
  // buttons, and one with both at 0 shows neither.
  Show(adButton.get(), !isUnlocked && adsToWatch > 0);
  Show(buyButton.get(), !isUnlocked && cost > 0);
}

void ShopItem::RefreshAdsCount() {
  if (adsCountText) adsCountText->text = std::to_string(adsWatched_) + "/" + std::to_string(adsToWatch);
}

// Enabling happens again whenever the menu shows the entry; the old handlers go first so one
// press still runs its operation once.
void ShopItem::BindButtons() {
  auto bind = [this](bf::Button* button, void (ShopItem::*operation)(), const char* action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this, operation] { (this->*operation)(); }, action);
  };
  bind(buyButton.get(), &ShopItem::BuyItem, "ShopItem.BuyItem");
  bind(adButton.get(), &ShopItem::WatchAd, "ShopItem.WatchAd");
  bind(selectionButton.get(), &ShopItem::SelectItem, "ShopItem.SelectItem");
}

// This only hides marks. The chosen entry has already shown its own in SelectItem, so a matching
// id needs no work here.
void ShopItem::OnHeroChanged() {
  if (id != SavedHero()) Show(selectionUI.get(), false);
}

float ShopItem::PopInSeconds() const {
  // Ids from 6 on start again at slot 0, so each page staggers from its own first entry: ids 2 and
  // 8 both take 2 * 0.05 + 0.25 = 0.35 seconds.
  const int slot = id < 6 ? id : id - 6;
  return slot * 0.05f + 0.25f;
}

void ShopItem::Animate(int openedTab) {
  // Every tab other than 1 counts as page 0, matching the two values tabIndex() can give.
  const int page = openedTab == 1 ? 1 : 0;
  if (page != tabIndex()) return;
  transform().setLocalScale({0, 0, 0});
  bf::Tween::ScaleTo(transform(), {1, 1, 1}, PopInSeconds());
}

void ShopItem::SelectItem() {
  Show(selectionUI.get(), true);
  if (ShopManager* shop = ShopManager::Instance.get()) shop->SelectItem(id);
}

// Both grids are kept, not just the one used now, because UnlockItem needs the unlocked one later.
// An unset grid leaves the entry where it stands.
void ShopItem::SetParent() {
  ShopManager* shop = ShopManager::Instance.get();
  if (!shop) return;
  itemLockedPanret.reset(shop->LockedParent(itemType));
  itemUnlockedPanret.reset(shop->UnlockedParent(itemType));
  bf::GameObject* parent = isUnlocked ? itemUnlockedPanret.get() : itemLockedPanret.get();
  if (parent) transform().SetParent(&parent->transform(), false);
}

void ShopItem::WatchAd() {
  RequestRewardedAd(this, [this](bool rewarded) { WatchAdResult(rewarded); });
}

void ShopItem::WatchAdResult(bool val) {
  if (!val) {
    ShowNoAdsMessage();
    return;
  }
  // An entry already earned (two answers racing in) takes no more ads.
  if (isUnlocked) return;
  ++adsWatched_;
  // Saved after each ad, so OnEnable can pick up partial progress. With adsToWatch at 3, the third
  // rewarded ad brings the count to 3 and unlocks the entry.
  bf::PlayerPrefs::SetInt(SavedKeys::ItemAdsWatched(itemType, id), adsWatched_);
  RefreshAdsCount();
  if (adsWatched_ >= adsToWatch) UnlockItem();
}

void ShopItem::BuyItem() {
  CurrencyManager* wallet = CurrencyManager::Instance.get();
  // A price of 0 means the entry is not sold for coins, so it must not unlock for free.
  if (!wallet || isUnlocked || cost <= 0) return;
  const int total = wallet->GetTotalCoins();
  // Exactly the price is enough: 100 coins buy an entry costing 100 and leave 0. With fewer, the
  // button plays its refusal and nothing is saved.
  if (total < cost) {
    if (buyButton) RefusedCue::Play(buyButton->gameObject());
    return;
  }
  UnlockItem();
  wallet->SetTotalCoins(total - cost);
}

void ShopItem::UnlockItem() {
  isUnlocked = true;
  bf::PlayerPrefs::SetInt(SavedKeys::ItemUnlocked(itemType, id), 1);
  bf::PlayerPrefs::SetInt(SavedKeys::Hero, id);
  if (selectionButton) selectionButton->interactable = true;
  Show(adButton.get(), false);
  Show(buyButton.get(), false);
  Show(lockImage.get(), false);
  Show(frameLocked.get(), false);
  // The move has to come before the event below, because ShopManager answers it by counting the
  // entries in the unlocked grid.
  if (itemUnlockedPanret) transform().SetParent(&itemUnlockedPanret->transform(), false);
  if (EventManager* hub = EventManager::Instance.get()) hub->OnShopItemUnlocked.Raise(itemType);
  SelectItem();
}

// Portraits need the renderer; a run without one (a headless test) keeps the entry's tile.
void ShopItem::DrawPortrait() {
  // Any missing piece, from the image to the finished picture, ends the method before itemImage is
  // touched.
  if (!itemImage || !unitTemplate.prefab) return;
  auto* renderer = bf::Engine::current().GetSystem<bf::RenderSystem>();
  if (!renderer || !renderer->available()) return;
  std::shared_ptr<bf::UiTexture> picture = renderer->RenderPortrait(*unitTemplate.prefab, kShopPortraitPixels);
  if (!picture) return;
  auto sprite = std::make_shared<bf::Sprite>();
  sprite->name = "portrait/" + unitTemplate.name;
  sprite->texture = picture;
  sprite->size = {static_cast<float>(picture->width), static_cast<float>(picture->height)};
  itemImage->sprite = bf::SpriteRef{sprite->name, sprite};
  // White leaves the portrait's colours as rendered, where the tile's own colour would tint them.
  itemImage->color = {1, 1, 1, 1};
  itemImage->preserveAspect = true;
}

BF_COMPONENT(ShopItem) {
  t.field("itemType", &ShopItem::itemType)
      .field("id", &ShopItem::id)
      .field("adsToWatch", &ShopItem::adsToWatch)
      .field("cost", &ShopItem::cost)
      .field("itemImage", &ShopItem::itemImage)
      .field("lockImage", &ShopItem::lockImage)
      .field("frameLocked", &ShopItem::frameLocked)
      .field("selectionUI", &ShopItem::selectionUI)
      .field("selectionButton", &ShopItem::selectionButton)
      .field("adButton", &ShopItem::adButton)
      .field("buyButton", &ShopItem::buyButton)
      .field("costText", &ShopItem::costText)
      .field("adsCountText", &ShopItem::adsCountText)
      .field("isUnlocked", &ShopItem::isUnlocked)
      .field("unitTemplate", &ShopItem::unitTemplate)
      .check([](const ShopItem& item, bf::LoadContext& ctx, const std::string& path) {
        // Zero passes for adsToWatch and cost, since it marks a way of unlocking that is not
        // offered.
        if (item.id < 0) ctx.Error(path + "/id", "must not be negative");
        if (item.adsToWatch < 0) ctx.Error(path + "/adsToWatch", "must not be negative");
        if (item.cost < 0) ctx.Error(path + "/cost", "must not be negative");
      });
}
