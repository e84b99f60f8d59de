#pragma once
// A settings component over the saved-settings store: named key constants, the first-start
// defaults and one typed read and write per key. Its keys are its own: "coins" is not the
// wallet "Coins", "audioStatus" is not the sound switch "EnableAudio", and the hero index is kept
// under "stateIcon", not under the game's selected hero "Hero".
//
// A scene that holds one before the first battle writes "FirstTime", which also marks the
// first-battle tutorial as shown.
#include "platform/core/component.h"
#include "platform/core/object.h"

class PlayerPrefsManager : public bf::Component {
 public:
  // Overwritten by every newcomer.
  static inline bf::Handle<PlayerPrefsManager> instance;

  static constexpr const char* level = "level";
  static constexpr const char* coins = "coins";
  static constexpr const char* pvpStars = "pvpStars";
  static constexpr const char* leagueIndex = "currLeagueIndex";
  static constexpr const char* startUnitsLevel = "startUnitsLevel";
  static constexpr const char* produceSpeedLevel = "produceSpeedLevel";
  static constexpr const char* stateIconIndex = "stateIcon";
  static constexpr const char* unitIconIndex = "unitIcon";
  static constexpr const char* stateColorIndex = "stateColor";
  static constexpr const char* sfxStatus = "audioStatus";
  static constexpr const char* musicStatus = "musicStatus";
  static constexpr const char* hapticsStatus = "hapticsStatus";
  static constexpr const char* totalLevelsPlayed = "totalLevelsPlayed";

  // Registers, then writes the first-start defaults unless "FirstTime" is present.
  void Awake() override;

  // Each a plain read (0 when absent) or write of one key.
  int GetTotalLevels() const;
  void SetTotalLevels(int level);
  int GetStartUnitsLevel() const;
  void SetStartUnitsLevel(int level);
  int GetProduceSpeedLevel() const;
  void SetProduceSpeedLevel(int level);
  int GetCoins() const;
  void SetCoins(int amount);
  int GetPvPStars() const;
  void SetPvPStars(int amount);  // a negative amount stores 0
  int GetLeagueIndex() const;
  void SetLeagueIndex(int index);
  int GetHeroIndex() const;
  void SetHeroIndex(int index);
  int GetUnitIconIndex() const;
  void SetUnitIconIndex(int index);
  int GetStateColorIndex() const;
  void SetStateColorIndex(int index);
  int GetSFXStatus() const;
  void SetSFXStatus(int status);
  int GetMusicStatus() const;
  void SetMusicStatus(int status);
  int GetHapticsStatus() const;
  void SetHapticsStatus(int status);

 private:
  void WriteFirstStartDefaults();
};
