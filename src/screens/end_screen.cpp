/*
 * Fills two labels once at start-up, the level count from the catalogue and the coin total from
 * the wallet, and skips a label the scene does not set.
 */
#include "screens/end_screen.h"

#include <string>

#include "army/level_data.h"
#include "army/level_manager.h"
#include "frame/currency_manager.h"
#include "frame/saved_keys.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/registry.h"
#include "platform/store/store.h"

void EndScreen::Start() {
  if (bf::Text* label = levelsText.get()) {
    const auto catalogue = bf::Resources::Load<LevelData>(LevelManager::kCatalogueName);
    const size_t count = catalogue ? catalogue->levels.size() : 0;
    label->text = count == 1 ? "The level is won" : "All " + std::to_string(count) + " levels won";
  }
  if (bf::Text* label = coinsText.get()) {
    // Without a CurrencyManager the saved coin value is read directly, as 0 when none is stored.
    const int coins = CurrencyManager::Instance ? CurrencyManager::Instance->GetTotalCoins()
                                                : bf::PlayerPrefs::GetInt(SavedKeys::Coins, 0);
    label->text = std::to_string(coins);
  }
}

BF_COMPONENT(EndScreen) {
  t.field("levelsText", &EndScreen::levelsText).field("coinsText", &EndScreen::coinsText);
}
