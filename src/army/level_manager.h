#pragma once
// Loads the level catalogue when a level scene is created, sends the player to "End screen" once
// every level has been played, and advances the saved level counters when a battle is won.
// Which level is played is the saved "currentLevel", read by each part that sets a level up.
#include <memory>

#include "army/level_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class LevelManager : public bf::Component {
 public:
  static inline bf::Handle<LevelManager> Instance;
  std::shared_ptr<LevelData> levelData;
  // Not used by the game: the level index is the saved "currentLevel".
  int levelIndex = 0;

  void Awake() override;
  void Start() override;

  // The catalogue entry at index of the registered manager, or nothing when there is no
  // catalogue or the index lies outside it.
  static const EnemyArmyLevel* LevelAt(int index);
  // The saved "currentLevel" (0 when absent).
  static int CurrentLevel();

  static constexpr const char* kCatalogueName = "Level data";
  static constexpr const char* kEndScene = "End screen";

 private:
  void SubscribeToEvents();
  void AdvanceCounters();
};
