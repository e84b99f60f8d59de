#pragma once
// The opposing army: stands the level's formation on the ground at start-up, keeps the list of
// living enemies that the player's units hunt, and raises the victory one second after the last
// enemy is removed, so every handler of that last removal (its reward) has run first.
#include <string>
#include <vector>

#include "battle/states/unit_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class EnemyManager : public bf::Component {
 public:
  static inline bf::Handle<EnemyManager> Instance;
  bf::Handle<bf::GameObject> enemiesParent;
  // Layer names that count as ground for placing enemies.
  std::vector<std::string> ground;
  // Living enemies in order of placement; units hold and scan this very list.
  UnitList enemies;

  void Awake() override;
  void Start() override;

  static constexpr float kVictoryDelay = 1.0f;

 private:
  void spawnEnemies(int levelIndex);
  void RemoveEnemy(bf::GameObject* enemy);
  bf::Routine BattleWonRoutine();
  int GroundMask() const;

  float YPosition = 0;
};
