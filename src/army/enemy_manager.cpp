#include "army/enemy_manager.h"

#include <algorithm>

#include "army/level_manager.h"
#include "battle/sides.h"
#include "battle/unit_body.h"
#include "frame/event_manager.h"
#include "frame/singleton.h"
#include "platform/assets/prefab.h"
#include "platform/assets/registry.h"
#include "platform/core/transform.h"

BF_COMPONENT(EnemyManager) {
  t.field("enemiesParent", &EnemyManager::enemiesParent);
  t.field("ground", &EnemyManager::ground);
}

void EnemyManager::Awake() {
  if (singleton::KeepFirst(Instance, *this)) sides::PublishEnemies(*this, enemies);
}

void EnemyManager::Start() {
  if (EventManager::Instance) EventManager::Instance->RemoveEnemy.Subscribe(this, &EnemyManager::RemoveEnemy);
  const int level = LevelManager::CurrentLevel();
  if (LevelManager::LevelAt(level)) spawnEnemies(level);
}

int EnemyManager::GroundMask() const {
  int mask = 0;
  for (const auto& layer : ground) mask |= unit_body::LayerMask(layer.c_str());
  return mask;
}

// Slots are 2 units apart, from offset +n at the first row and column to 2 − n at the last, and
// the whole army faces the player's side (yaw 90°, the players stand at −90°).
void EnemyManager::spawnEnemies(int levelIndex) {
  const EnemyArmyLevel* level = LevelManager::LevelAt(levelIndex);
  if (!level) return;
  const int n = level->gridSize;
  if (n <= 0) return;
  const bf::Vector3 origin = enemiesParent ? enemiesParent->transform().position() : bf::Vector3(0, 0, 0);
  bf::Transform* parent = enemiesParent ? &enemiesParent->transform() : nullptr;
  const int groundMask = GroundMask();
  const bf::Quaternion facing = bf::QuaternionFromEuler(bf::Vector3(0, 90, 0));
  const bf::Vector3 down(0, -1, 0);
  // Every ray first, then every copy: a copy's colliders would make the next ray bring the whole
  // physics world up to date again.
  std::vector<size_t> slots;
  std::vector<bf::Vector3> origins;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const size_t slot = static_cast<size_t>(r * n + c);
      if (slot >= level->units.size() || !level->units[slot]) continue;
      const float x = origin.x + static_cast<float>(n - 2 * r);
      const float z = origin.z + static_cast<float>(n - 2 * c);
      slots.push_back(slot);
      origins.emplace_back(x, 100, z);
    }
  }
  // The first slot with a template whose ray meets anything fixes the height for the whole army.
  for (size_t k = 0; k < origins.size() && YPosition == 0; ++k)
    if (auto hit = unit_body::RaycastPoint(origins[k], down)) YPosition = hit->y;
  const auto hits = unit_body::RaycastPoints(origins, down, groundMask);
  for (size_t k = 0; k < slots.size(); ++k) {
    if (!hits[k]) continue;
    bf::GameObject* enemy = bf::Instantiate(level->units[slots[k]], bf::Vector3(hits[k]->x, YPosition, hits[k]->z),
                                            facing, parent);
    if (enemy) enemies.emplace_back(enemy);
  }
}

void EnemyManager::RemoveEnemy(bf::GameObject* enemy) {
  auto it = std::find_if(enemies.begin(), enemies.end(), [enemy](const auto& h) { return h.get() == enemy; });
  if (it != enemies.end()) enemies.erase(it);
  if (enemies.empty()) StartCoroutine(BattleWonRoutine());
}

bf::Routine EnemyManager::BattleWonRoutine() {
  co_await bf::WaitForSeconds{kVictoryDelay};
  if (EventManager::Instance) EventManager::Instance->OnBattleWon.Raise();
}
