/*
 * Keeps integer settings under fixed keys, with nothing cached, so every getter asks the store
 * again. Awake registers the component and then seeds the defaults, which a marker key limits to
 * the first start. All getters and setters go through the two helpers below, which fix the value
 * of an absent key in one place.
 */
#include "frame/player_prefs_manager.h"

#include <utility>

#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/store/store.h"

namespace {
// An absent key and a stored 0 look the same to callers.
int Read(const char* key) { return bf::PlayerPrefs::GetInt(key, 0); }
void Write(const char* key, int value) { bf::PlayerPrefs::SetInt(key, value); }
}  // namespace

void PlayerPrefsManager::Awake() {
  singleton::Overwrite(instance, *this);
  WriteFirstStartDefaults();
}

// "FirstTime" goes last: a start cut off half-way writes every default again next time.
void PlayerPrefsManager::WriteFirstStartDefaults() {
  // Tests presence and not the value, because the marker is stored as 0, which is also what an
  // absent key reads as.
  if (bf::PlayerPrefs::HasKey(SavedKeys::FirstTime)) return;
  // The three status switches must be written, since an absent one would read as 0 and not 1. The
  // league, hero, unit icon and state color indexes are not listed and read 0 until set. Values
  // already stored under the listed keys are overwritten when the marker is absent.
  static constexpr std::pair<const char*, int> kDefaults[] = {
      {level, 0},       {coins, 0},         {pvpStars, 0},        {totalLevelsPlayed, 0}, {sfxStatus, 1},
      {musicStatus, 1}, {hapticsStatus, 1}, {startUnitsLevel, 0}, {produceSpeedLevel, 0},
  };
  for (const auto& [key, value] : kDefaults) Write(key, value);
  Write(SavedKeys::FirstTime, 0);
}

int PlayerPrefsManager::GetTotalLevels() const { return Read(totalLevelsPlayed); }
void PlayerPrefsManager::SetTotalLevels(int level) { Write(totalLevelsPlayed, level); }
int PlayerPrefsManager::GetStartUnitsLevel() const { return Read(startUnitsLevel); }
void PlayerPrefsManager::SetStartUnitsLevel(int level) { Write(startUnitsLevel, level); }
int PlayerPrefsManager::GetProduceSpeedLevel() const { return Read(produceSpeedLevel); }
void PlayerPrefsManager::SetProduceSpeedLevel(int level) { Write(produceSpeedLevel, level); }
int PlayerPrefsManager::GetCoins() const { return Read(coins); }
void PlayerPrefsManager::SetCoins(int amount) { Write(coins, amount); }
int PlayerPrefsManager::GetPvPStars() const { return Read(pvpStars); }
// The one setter that clamps: -5 is stored as 0 here, while SetCoins(-5) stores -5.
void PlayerPrefsManager::SetPvPStars(int amount) { Write(pvpStars, amount < 0 ? 0 : amount); }
int PlayerPrefsManager::GetLeagueIndex() const { return Read(leagueIndex); }
void PlayerPrefsManager::SetLeagueIndex(int index) { Write(leagueIndex, index); }
int PlayerPrefsManager::GetHeroIndex() const { return Read(stateIconIndex); }
void PlayerPrefsManager::SetHeroIndex(int index) { Write(stateIconIndex, index); }
int PlayerPrefsManager::GetUnitIconIndex() const { return Read(unitIconIndex); }
void PlayerPrefsManager::SetUnitIconIndex(int index) { Write(unitIconIndex, index); }
int PlayerPrefsManager::GetStateColorIndex() const { return Read(stateColorIndex); }
void PlayerPrefsManager::SetStateColorIndex(int index) { Write(stateColorIndex, index); }
// The status setters store any integer unchanged, not just 0 and 1.
int PlayerPrefsManager::GetSFXStatus() const { return Read(sfxStatus); }
void PlayerPrefsManager::SetSFXStatus(int status) { Write(sfxStatus, status); }
int PlayerPrefsManager::GetMusicStatus() const { return Read(musicStatus); }
void PlayerPrefsManager::SetMusicStatus(int status) { Write(musicStatus, status); }
int PlayerPrefsManager::GetHapticsStatus() const { return Read(hapticsStatus); }
void PlayerPrefsManager::SetHapticsStatus(int status) { Write(hapticsStatus, status); }

// Nothing of it is set in a scene: its keys are fixed.
BF_COMPONENT(PlayerPrefsManager) {}
