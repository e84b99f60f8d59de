/*
 * Plays short sounds by name, one channel per kind of speaker. Requests come from the battle
 * through unit_sounds or from direct calls, and all of them pass through Request, which finds the
 * clip in the channel's table and plays it on the channel's source. Awake registers the component
 * and listens to the battle; Start applies the saved audio setting, subscribes to battle events
 * and builds the tables, and requests made before that are dropped. Pausing and the end of a
 * battle act on the sources themselves and bypass the tables.
 */
#include "screens/sound_manager.h"

#include <set>

#include "battle/unit_sounds.h"
#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

void SoundManager::Awake() {
  // A second component leaves before it listens, or each battle request would be handled twice.
  if (!singleton::KeepFirst(Instance, *this)) return;
  // The battle's units, heroes, spells and cannons ask for their sounds through unit_sounds.
  unit_sounds::Listen(*this, [this](unit_sounds::Channel channel, const std::string& name) {
    switch (channel) {
      case unit_sounds::Channel::Player: PlayPlayerSound(name); break;
      case unit_sounds::Channel::Enemy: PlayEnemySound(name); break;
      case unit_sounds::Channel::Hero: PlayHeroSound(name); break;
      case unit_sounds::Channel::Cannon: PlayCannonSound(name); break;
    }
  });
}

void SoundManager::Start() {
  // With nothing saved the default 0 leaves audio off; only a stored 1 turns it on.
  audioEnabled = bf::PlayerPrefs::GetInt(SavedKeys::EnableAudio, 0) == 1;
  if (mainSource) {
    if (audioEnabled)
      mainSource->Play();
    else
      mainSource->Pause();
  }
  SubscribeToEvents();
  BuildTables();
}

void SoundManager::SubscribeToEvents() {
  // Without the hub, sounds still play on request, but battle end and pause have no effect on
  // them.
  EventManager* hub = EventManager::Instance.get();
  if (!hub) return;
  hub->OnBattleLost.Subscribe(this, [this] { OnBattleEnded("Defeat"); });
  hub->OnBattleWon.Subscribe(this, [this] { OnBattleEnded("Victory"); });
  hub->OnGamePaused.Subscribe(this, [this] { PauseAllAudio(true); });
  // Resuming tests the setting because PauseAllAudio(false) also starts the background track,
  // which would break the silence of a player with audio off. Pausing needs no such test.
  hub->OnGameResumed.Subscribe(this, [this] {
    if (audioEnabled) PauseAllAudio(false);
  });
}

void SoundManager::BuildTables() {
  auto build = [](SoundTable& table, const std::vector<SoundProperties>& list) {
    table.clear();
    // A scene file with a name twice is reported when it loads; here the first entry stands.
    for (const SoundProperties& entry : list) table.emplace(entry.name, entry.sound);
  };
  build(uiSounds, uiSoundsList);
  build(cannonSounds, cannonSoundsList);
  build(playerSounds, playerSoundsList);
  build(heroSounds, heroSoundsList);
  build(enemySounds, enemySoundsList);
  // Set last, because Request ignores every name until the tables are complete.
  tablesBuilt_ = true;
}

// The units fall silent and the music holds; the interface keeps its voice for the end panel.
void SoundManager::OnBattleEnded(const char* sting) {
  if (playerSource) playerSource->Stop();
  if (enemySource) enemySource->Stop();
  if (mainSource) mainSource->Pause();
  // With the fight's channels quiet, the outcome is heard: a fanfare or a lament on the
  // interface channel, which stays open for the end panel. A scene without it stays silent.
  PlayUISound(sting);
}

void SoundManager::Request(const SoundTable& table, const char* tableName, bf::AudioSource* source,
                           const std::string& name, bool dropWhileBusy) {
  // Leaving before the lookup keeps a name requested too early from being logged as missing.
  if (!source || !tablesBuilt_) return;
  if (dropWhileBusy && source->isPlaying()) return;
  auto it = table.find(name);
  if (it == table.end()) {
    // insert reports true only for a new key, and the key holds the table name: "Attack" missing
    // from both player and enemy sounds logs twice, as "player/Attack" and "enemy/Attack", then
    // stays quiet.
    if (reportedMissing_.insert(std::string(tableName) + "/" + name).second)
      bf::Debug::Log("SoundManager: no sound \"" + name + "\" in the " + tableName + " sounds");
    return;
  }
  // Tested after the lookup, so missing names are reported even while audio is off.
  if (!audioEnabled) return;
  source->PlayOneShot(it->second);
}

void SoundManager::PlayPlayerSound(const std::string& name) {
  // With true, a second request that arrives while the first clip still sounds is dropped, not
  // queued.
  Request(playerSounds, "player", playerSource.get(), name, true);
}
void SoundManager::PlayHeroSound(const std::string& name) {
  Request(heroSounds, "hero", heroSource.get(), name, true);
}
void SoundManager::PlayCannonSound(const std::string& name) {
  Request(cannonSounds, "cannon", cannonSource.get(), name, true);
}
void SoundManager::PlayEnemySound(const std::string& name) {
  Request(enemySounds, "enemy", enemySource.get(), name, true);
}
void SoundManager::PlayClick() {
  if (Instance) Instance->PlayUISound("Click");
}

void SoundManager::PlayUISound(const std::string& name) {
  Request(uiSounds, "UI", uiSource.get(), name, false);
}

void SoundManager::PauseAllAudio(bool value) {
  bf::AudioSource* sources[] = {mainSource.get(), playerSource.get(), enemySource.get(),
                                uiSource.get(),   cannonSource.get(), heroSource.get()};
  for (bf::AudioSource* source : sources) {
    if (!source) continue;
    if (value)
      source->Pause();
    else
      source->UnPause();
  }
  // Covers a track that resuming did not set going, such as one Start held back because audio was
  // off.
  if (!value && mainSource && !mainSource->isPlaying()) mainSource->Play();
}

namespace {
void checkUniqueNames(const std::vector<SoundProperties>& list, const std::string& field,
                      bf::LoadContext& ctx, const std::string& path) {
  std::set<std::string> seen;
  // Reports the repeat, not the first use: names A, B, A give an error at index 2, the entry
  // BuildTables would pass over.
  for (size_t i = 0; i < list.size(); ++i)
    if (!seen.insert(list[i].name).second)
      ctx.Error(path + "/" + field + "/" + std::to_string(i) + "/name",
                "the sound \"" + list[i].name + "\" is already in " + field);
}
}  // namespace

BF_COMPONENT(SoundManager) {
  t.field("playerSource", &SoundManager::playerSource);
  t.field("heroSource", &SoundManager::heroSource);
  t.field("cannonSource", &SoundManager::cannonSource);
  t.field("enemySource", &SoundManager::enemySource);
  t.field("mainSource", &SoundManager::mainSource);
  t.field("uiSource", &SoundManager::uiSource);
  t.field("playerSoundsList", &SoundManager::playerSoundsList);
  t.field("cannonSoundsList", &SoundManager::cannonSoundsList);
  t.field("heroSoundsList", &SoundManager::heroSoundsList);
  t.field("enemySoundsList", &SoundManager::enemySoundsList);
  t.field("uiSoundsList", &SoundManager::uiSoundsList);
  // Each list is checked on its own, since a name may appear in several tables without a clash.
  t.check([](const SoundManager& s, bf::LoadContext& ctx, const std::string& path) {
    checkUniqueNames(s.playerSoundsList, "playerSoundsList", ctx, path);
    checkUniqueNames(s.cannonSoundsList, "cannonSoundsList", ctx, path);
    checkUniqueNames(s.heroSoundsList, "heroSoundsList", ctx, path);
    checkUniqueNames(s.enemySoundsList, "enemySoundsList", ctx, path);
    checkUniqueNames(s.uiSoundsList, "uiSoundsList", ctx, path);
  });
}
