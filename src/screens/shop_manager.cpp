/*
 * Coordinates the shop's pages: it hands entries their locked or unlocked grid, brings tabs to the
 * front and saves the chosen unit. Start moves the entries first and sizes the sections
 * afterwards, because the sizing counts what stands in the unlocked grid; an unlock event repeats
 * the sizing for that type alone. Entries reach it through Instance, and it answers them through
 * the tab and hero events of EventManager.
 */
#include "screens/shop_manager.h"

#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/ui/ui_action.h"
#include "platform/store/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace {

// Gives null for a null object as well as for one without a parent, so lookups can be chained
// without a check between them.
bf::GameObject* ParentOf(bf::GameObject* object) {
  if (!object || !object->transform().parent()) return nullptr;
  return &object->transform().parent()->gameObject();
}

bf::GameObject* ChildNamed(bf::GameObject* object, const char* name) {
  if (!object) return nullptr;
  bf::Transform* child = object->transform().Find(name);
  return child ? &child->gameObject() : nullptr;
}

constexpr float kTabButtonRestY = -5;
constexpr float kTabButtonOpenY = 30;
constexpr float kListTopY = -220;
// The unlocked grid shows three entries a row.
constexpr int kEntriesPerRow = 3;

}  // namespace

void ShopManager::Awake() { singleton::KeepFirst(Instance, *this); }

void ShopManager::Start() {
  for (auto& item : shopItems)
    if (item) item->SetParent();
  LayOut(ItemType::Wizard);
  LayOut(ItemType::Hero);
  if (EventManager* hub = EventManager::Instance.get()) hub->OnShopItemUnlocked.Subscribe(this, &ShopManager::CheckTab);
}

// Any type other than Wizard gets the heroes' grid.
bf::GameObject* ShopManager::LockedParent(ItemType type) const {
  return (type == ItemType::Wizard ? wizardsLockedParent : herosLockedParent).get();
}

bf::GameObject* ShopManager::UnlockedParent(ItemType type) const {
  return (type == ItemType::Wizard ? wizardsUnlockedParent : herosUnlockedParent).get();
}

void ShopManager::CheckTab(ItemType type) { LayOut(type); }

void ShopManager::LayOut(ItemType type) {
  SetLockedSectionAnchors(ParentOf(UnlockedParent(type)), ParentOf(LockedParent(type)));
}

void ShopManager::SetLockedSectionAnchors(bf::GameObject* unlockedSection, bf::GameObject* lockedSection) {
  if (!unlockedSection || !lockedSection) return;
  bf::GameObject* divider = ChildNamed(ParentOf(unlockedSection), "Partition");
  // The grid is taken to be the section's first child. Another child placed ahead of it would be
  // counted in its stead.
  const int unlocked = unlockedSection->transform().childCount() > 0
                           ? unlockedSection->transform().GetChild(0)->childCount()
                           : 0;
  const bool oneRow = unlocked < kEntriesPerRow;
  bf::RectTransform& locked = bf::RectTransform::Of(*lockedSection);
  // Only the upper anchor changes; anchorMin is kept, so the locked section gives or takes room at
  // its top edge.
  locked.anchorMax = {1, oneRow ? anchorMax1Row : anchorMax2Row};
  if (divider) {
    // Both anchors meet in one point, so the divider moves in height without being stretched.
    const bf::Vector2 at{0.5f, oneRow ? kPartition1Row : kPartition2Row};
    bf::RectTransform::Of(*divider).SetAnchors(at, at);
  }
}

void ShopManager::OpenTab(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  for (auto& highlight : tabButtonImages)
    if (highlight) highlight->SetActive(false);
  // tabButtonImages may be shorter than tabs; a page without a highlight then opens with none lit.
  if (index < static_cast<int>(tabButtonImages.size()) && tabButtonImages[static_cast<size_t>(index)])
    tabButtonImages[static_cast<size_t>(index)]->SetActive(true);
  if (EventManager* hub = EventManager::Instance.get()) hub->OnTabOpen.Raise(index);
  bf::GameObject* opened = tabs[static_cast<size_t>(index)].get();
  // No page is deactivated. The last sibling is drawn over the others, which is what makes this
  // page the visible one.
  if (opened) opened->transform().SetAsLastSibling();
  auto setButtonY = [](bf::GameObject* page, float y) {
    if (bf::GameObject* button = ChildNamed(page, "Button")) {
      bf::Vector3 p = button->transform().localPosition();
      p.y = y;
      button->transform().setLocalPosition(p);
    }
  };
  // Every button drops to rest before the opened one rises, so the page opened before needs no
  // remembering.
  for (auto& page : tabs) setButtonY(page.get(), kTabButtonRestY);
  setButtonY(opened, kTabButtonOpenY);
  if (bf::GameObject* list = ChildNamed(opened, "Layout Parent"))
    if (auto* scroll = list->GetComponent<bf::ScrollRect>(); scroll && scroll->content) {
      bf::RectTransform& content = bf::RectTransform::Of(*scroll->content);
      // Each opening puts the list back at its top. Without StopMovement, speed left from an
      // earlier swipe could carry it away again.
      content.anchoredPosition.y = kListTopY;
      scroll->StopMovement();
    }
}

void ShopManager::SelectItem(int id) {
  // Saved before the event is raised, because ShopItem::OnHeroChanged gets no id and reads the
  // saved one.
  bf::PlayerPrefs::SetInt(SavedKeys::Hero, id);
  if (EventManager* hub = EventManager::Instance.get()) hub->OnHeroChanged.Raise();
}

BF_COMPONENT(ShopManager) {
  t.field("wizardsLockedParent", &ShopManager::wizardsLockedParent)
      .field("wizardsUnlockedParent", &ShopManager::wizardsUnlockedParent)
      .field("herosLockedParent", &ShopManager::herosLockedParent)
      .field("herosUnlockedParent", &ShopManager::herosUnlockedParent)
      .field("anchorMax1Row", &ShopManager::anchorMax1Row)
      .field("anchorMax2Row", &ShopManager::anchorMax2Row)
      .field("tabs", &ShopManager::tabs)
      .field("tabButtonImages", &ShopManager::tabButtonImages)
      .field("shopItems", &ShopManager::shopItems);
  // The manager is looked up at each press rather than captured, so the action does nothing while
  // no shop exists.
  bf::UiActions::Register("ShopManager.OpenTab", bf::UiArgType::Int, [](bf::GameObject&, const bf::UiActionArg& a) {
    if (ShopManager* shop = ShopManager::Instance.get()) shop->OpenTab(a.Int());
  });
}
