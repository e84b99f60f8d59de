/*
 * Runs the chest panel through one button whose listener is swapped as the panel moves on:
 * Initialize binds it to OpenChest, and OpenChest rebinds it to CloseChestPanel. Start applies the
 * saved availability before Initialize collects the candidates, because that list is built from
 * the isAvailable flags. A grant sets the flag on the shared record and saves it under the hero's
 * name, so later showings and later runs leave that hero out.
 */
#include "screens/chest_manager.h"

#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/registry.h"
#include "platform/ui/ui_action.h"
#include "platform/core/random.h"
#include "platform/store/store.h"
#include "screens/character_button_portrait.h"
#include "screens/chest_card.h"

void ChestManager::Start() {
  if (button) buttonText.reset(button->gameObject().GetComponentInChildren<bf::Text>(true));
  RestoreSavedAvailability();
  Initialize();
  SubscribeToEvents();
}

void ChestManager::SubscribeToEvents() {
  if (EventManager* hub = EventManager::Instance.get()) hub->OnNextLevel.Subscribe(this, &ChestManager::Initialize);
}

void ChestManager::RestoreSavedAvailability() {
  // Only ever raises the flag: a record already available in its asset stays so when nothing is
  // saved for it.
  for (auto& record : herosData)
    if (record && bf::PlayerPrefs::GetInt(SavedKeys::HeroAvailable(record->itemName), 0) == 1)
      record->isAvailable = true;
}

bool ChestManager::HasUnavailableHero() const {
  for (const auto& record : herosData)
    if (record && !record->isAvailable) return true;
  return false;
}

void ChestManager::Initialize() {
  if (button) {
    // Start and each OnNextLevel come through here, so old listeners go first; otherwise one press
    // could both open and close the panel.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this] { OpenChest(); }, "ChestManager.OpenChest");
  }
  if (buttonText) buttonText->text = kOpenCaption;
  _opened = false;
  // The candidates are drawn afresh, so a hero granted since the last showing is not drawn again.
  unAvailableHeros.clear();
  for (const auto& record : herosData)
    if (record && !record->isAvailable) unAvailableHeros.push_back(record);
  if (unAvailableHeros.empty()) gameObject().SetActive(false);
}

namespace {

// The granted hero drawn from its template, for a record that has no picture of its own; empty
// where the template is missing or nothing draws (a headless run).
bf::SpriteRef HeroPortrait(const ChestCard& card, const std::string& itemName) {
  bf::AssetDatabase* assets = bf::AssetDatabase::Find();
  if (!assets || itemName.empty()) return {};
  bf::PrefabRef hero;
  hero.name = card.heroTemplateFolder + "/" + itemName;
  hero.prefab = assets->FindPrefab(hero.name);
  return UnitPortrait("portrait/" + hero.name, hero);
}

}  // namespace

void ChestManager::OpenChest() {
  // The draw below needs at least one candidate to index, so an empty list closes the panel
  // instead.
  if (unAvailableHeros.empty()) {
    CloseChestPanel();
    return;
  }
  const int r = bf::Random::Range(0, static_cast<int>(unAvailableHeros.size()));
  const ShopItemData& candidate = *unAvailableHeros[static_cast<size_t>(r)].get();
  // Translates a position among the candidates into one in herosData, through the first record
  // with the same itemName. With heroes 0 and 2 of four already available, the candidates are 1
  // and 3, so r = 1 draws hero 3 and k becomes 3.
  int k = r;
  for (const auto& record : herosData)
    if (record && record->itemName == candidate.itemName) {
      k = record->index;
      break;
    }
  // A record whose index points outside the list grants the drawn candidate itself.
  ShopItemData* granted = (k >= 0 && k < static_cast<int>(herosData.size()) && herosData[static_cast<size_t>(k)])
                              ? herosData[static_cast<size_t>(k)].get()
                              : unAvailableHeros[static_cast<size_t>(r)].get();

  if (chest) chest->SetActive(false);
  if (chestCard) {
    chestCard->SetActive(true);
    if (ChestCard* card = chestCard->GetComponent<ChestCard>()) {
      if (bf::Image* image = card->itemImage.get()) {
        image->sprite = granted->sprite ? granted->sprite : HeroPortrait(*card, granted->itemName);
        if (image->sprite) {
          image->color = {1, 1, 1, 1};
          image->preserveAspect = true;
        }
      }
      if (card->itemName) card->itemName->text = granted->itemName;
    }
  }
  granted->isAvailable = true;
  _opened = true;
  bf::PlayerPrefs::SetInt(SavedKeys::HeroAvailable(granted->itemName), 1);

  if (button) {
    // Cleared first so that the next press only closes; with OpenChest still bound it would draw
    // again.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this] { CloseChestPanel(); }, "ChestManager.CloseChestPanel");
  }
  if (buttonText) buttonText->text = kContinueCaption;
}

void ChestManager::CloseChestPanel() { gameObject().SetActive(false); }

BF_COMPONENT(ChestManager) {
  t.field("herosData", &ChestManager::herosData)
      .field("chest", &ChestManager::chest)
      .field("chestCard", &ChestManager::chestCard)
      .field("button", &ChestManager::button)
      .check([](const ChestManager& m, bf::LoadContext& ctx, const std::string& path) {
        // OpenChest uses index to address herosData, so loading reports a record whose index
        // differs from its position, such as index 2 at position 1.
        for (size_t k = 0; k < m.herosData.size(); ++k)
          if (m.herosData[k] && m.herosData[k]->index != static_cast<int>(k))
            ctx.Error(path + "/herosData/" + std::to_string(k),
                      "the hero \"" + m.herosData[k]->itemName + "\" has index " +
                          std::to_string(m.herosData[k]->index) + " but stands at position " + std::to_string(k));
      });
}
