#include "army/level_manager.h"

#include <string>

#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

BF_COMPONENT(LevelManager) { t.field("levelIndex", &LevelManager::levelIndex); }

void LevelManager::Awake() {
  singleton::KeepFirst(Instance, *this);
  levelData = bf::Resources::Load<LevelData>(kCatalogueName);
  if (!levelData) {
    // Without a catalogue no level can be set up; sending the player to the end screen would
    // tell them they had finished the game, so the scene stays as it is.
    bf::Debug::Log(std::string("LevelManager: the catalogue \"") + kCatalogueName +
                   "\" is missing or not a LevelData");
    return;
  }
  if (CurrentLevel() >= static_cast<int>(levelData->levels.size())) bf::SceneManager::LoadScene(kEndScene);
}

void LevelManager::Start() { SubscribeToEvents(); }

void LevelManager::SubscribeToEvents() {
  if (EventManager::Instance)
    EventManager::Instance->OnBattleWon.Subscribe(this, &LevelManager::AdvanceCounters);
}

// Works on the saved counters alone: "currentLevel" always grows, "level" (which picks the next
// scene) grows only while it is behind, so a skipped level leaves it one behind for good.
void LevelManager::AdvanceCounters() {
  bf::PlayerPrefs::SetInt(SavedKeys::currentLevel, bf::PlayerPrefs::GetInt(SavedKeys::currentLevel, 0) + 1);
  const int current = bf::PlayerPrefs::GetInt(SavedKeys::currentLevel, 0);
  const int reached = bf::PlayerPrefs::GetInt(SavedKeys::level, 0);
  if (reached < current) {
    bf::PlayerPrefs::SetInt(SavedKeys::LevelReached(reached + 1), 1);
    bf::PlayerPrefs::SetInt(SavedKeys::level, reached + 1);
  }
}

const EnemyArmyLevel* LevelManager::LevelAt(int index) {
  if (!Instance || !Instance->levelData) return nullptr;
  const auto& levels = Instance->levelData->levels;
  if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(index)];
}

int LevelManager::CurrentLevel() { return bf::PlayerPrefs::GetInt(SavedKeys::currentLevel, 0); }
