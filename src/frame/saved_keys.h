#pragma once
// Every key the game keeps in the saved-settings store, so that every writer and reader spells
// it the same way. Values are 32-bit integers; a key that was never written reads as the
// default its reader passes (0 unless noted). Flags are 1 for yes and 0 for no.
#include <string>

#include "frame/item_type.h"

namespace SavedKeys {

// The level to be played next, from 0; shown as "Level " and the index plus 1.
inline constexpr const char* currentLevel = "currentLevel";
// The furthest level reached by winning, from 0.
inline constexpr const char* level = "level";
// The wallet.
inline constexpr const char* Coins = "Coins";
// Present once the wallet was initialised; only its presence counts.
inline constexpr const char* IfGameStartedFristTime = "IfGameStartedFristTime";
// Present once the first-start defaults were written or the first-battle tutorial was shown;
// only its presence counts.
inline constexpr const char* FirstTime = "FirstTime";
// The hero the player takes into battle.
inline constexpr const char* Hero = "Hero";
// Sound switch: 1 is on, anything else (and absence) is off.
inline constexpr const char* EnableAudio = "EnableAudio";
// Privacy consent, 1 given and 0 refused. Absence reads as given for the consent dialogs and as
// refused when the ad and analytics services start: each reader passes its own default.
inline constexpr const char* HAS_CONSENT = "HAS_CONSENT";
// 1 once the start-up consent dialog was accepted.
inline constexpr const char* START_POLICY_SHOWN = "START_POLICY_SHOWN";

// "level" and N in decimal, written 1 when level N is reached.
std::string LevelReached(int n);
// The item type's name and the item's id ("Wizard3", "Hero2"): above 0 once unlocked.
std::string ItemUnlocked(ItemType type, int id);
// The same key and "ads": rewarded ads watched towards unlocking the item.
std::string ItemAdsWatched(ItemType type, int id);
// A hero's item name and "Available", written 1 when a chest grants that hero.
std::string HeroAvailable(const std::string& itemName);

}  // namespace SavedKeys
