#pragma once
// The one sound component of a scene. Short sounds are requested by name on five channels (the
// player's units, heroes and spells, artillery, the enemy's units, the interface); a sixth
// source plays the scene's background track. `audioEnabled` silences everything; it starts
// from the saved "EnableAudio" and the menu's audio toggle changes it.
//
// Callers test the registration first:
//   if (SoundManager::Instance) SoundManager::Instance->PlayPlayerSound("Attack");
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "screens/sound_properties.h"

class SoundManager : public bf::Component {
 public:
  // Keep-first: a second sound component in a scene lives on unregistered.
  static inline bf::Handle<SoundManager> Instance;

  bf::Handle<bf::AudioSource> playerSource;
  bf::Handle<bf::AudioSource> heroSource;    // may be absent
  bf::Handle<bf::AudioSource> cannonSource;  // may be absent
  bf::Handle<bf::AudioSource> enemySource;
  bf::Handle<bf::AudioSource> mainSource;  // the background track: its own clip
  bf::Handle<bf::AudioSource> uiSource;

  std::vector<SoundProperties> playerSoundsList;
  std::vector<SoundProperties> cannonSoundsList;
  std::vector<SoundProperties> heroSoundsList;
  std::vector<SoundProperties> enemySoundsList;
  std::vector<SoundProperties> uiSoundsList;

  bool audioEnabled = false;

  void Awake() override;
  void Start() override;

  // Each plays the named clip of its table once. The unit channels drop a request while their
  // source is still playing; interface sounds overlap. An unknown name or audio off: silence.
  void PlayPlayerSound(const std::string& name);
  void PlayHeroSound(const std::string& name);
  void PlayCannonSound(const std::string& name);
  void PlayEnemySound(const std::string& name);
  void PlayUISound(const std::string& name);
  // The interface's "Click", where a scene has a sound component.
  static void PlayClick();

  // true pauses every source; false resumes them and starts the background track if it is
  // not playing.
  void PauseAllAudio(bool value);

 private:
  using SoundTable = std::unordered_map<std::string, bf::AudioClipPtr>;
  void SubscribeToEvents();
  void BuildTables();
  void OnBattleEnded(const char* sting);
  void Request(const SoundTable& table, const char* tableName, bf::AudioSource* source,
               const std::string& name, bool dropWhileBusy);

  SoundTable playerSounds;
  SoundTable cannonSounds;
  SoundTable heroSounds;
  SoundTable enemySounds;
  SoundTable uiSounds;
  bool tablesBuilt_ = false;
  std::unordered_set<std::string> reportedMissing_;  // "table/name", so a missing sound logs once
};
