#pragma once
// A mass battle on the Desert level, headless: half the units on each side, in two facing blocks
// (every fifth unit an archer) on a ground widened to hold them, spawned the way the enemy army
// stands its formation (a ground ray per unit, then the copy). Used by the mass benchmarks.
#include <sys/resource.h>
#include <time.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "army/character_manager.h"
#include "army/enemy_manager.h"
#include "battle/unit_body.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "headless_desert.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/store/store.h"

namespace bench {

class MassBattle {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kSpacing = 1.2f;

  // units: both sides together; gap: metres of open ground between the two blocks.
  MassBattle(int units, float gap) {
    bench::OpenHeadlessDesert(engine_);
    WidenGround(units);
    engine_->Step(kFrame);  // start-up of the scene: the level's own formation stands
    for (const auto& enemy : EnemyManager::Instance->enemies)
      if (enemy) bf::Destroy(enemy.get());
    EnemyManager::Instance->enemies.clear();
    engine_->Step(kFrame);

    const double begin = CpuMs();
    Spawn(units, gap);
    const double spawned = CpuMs();
    EventManager::Instance->OnBattleStart.Raise();
    engine_->Step(kFrame);
    spawnMs = spawned - begin;
    firstFrameMs = CpuMs() - spawned;
  }
  ~MassBattle() {
    bench::CloseHeadlessDesert(engine_);
  }
  MassBattle(const MassBattle&) = delete;
  MassBattle& operator=(const MassBattle&) = delete;

  void Step() { engine_->Step(kFrame); }
  bool Over() const { return GameStateManager::Instance && GameStateManager::Instance->battleOver; }
  size_t Living() const { return CharacterManager::Instance->players.size() + EnemyManager::Instance->enemies.size(); }

  // Processor time of this thread: the cost on one core, whatever else the machine runs.
  static double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  // The peak resident memory of the process so far, in megabytes.
  static double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
  }

  double spawnMs = 0;
  double firstFrameMs = 0;

 private:
  static int Columns(int perSide) {
    int columns = 1;
    while (columns * columns < perSide) ++columns;
    return columns;
  }

  // The Desert ground is 130 × 80 m; the blocks need a square of about 1.2 m a unit per side.
  static void WidenGround(int units) {
    bf::GameObject* ground = bf::GameObject::Find("Ground");
    if (!ground) return;
    const float side = static_cast<float>(Columns(units / 2)) * kSpacing;
    bf::Vector3 scale = ground->transform().localScale();
    scale.x = std::max(scale.x, 2 * side + 120);
    scale.z = std::max(scale.z, side + 40);
    ground->transform().setLocalScale(scale);
    ground->transform().setPosition(bf::Vector3(0, ground->transform().position().y, 0));
    if (auto* surface = ground->GetComponent<bf::NavMeshSurface>()) {
      surface->setEnabled(false);
      surface->setEnabled(true);
    }
  }

  void Spawn(int units, float gap) {
    auto* assets = bf::AssetDatabase::Find();
    auto ref = [assets](const char* name) { return bf::PrefabRef{name, assets->FindPrefab(name)}; };
    const bf::PrefabRef warrior = ref("Enemies/Orc Warrior"), orcArcher = ref("Enemies/Orc Archer");
    const bf::PrefabRef swordsman = ref("Units/Swordsman"), bowman = ref("Units/Bowman");
    CharacterManager& players = *CharacterManager::Instance;
    EnemyManager& enemies = *EnemyManager::Instance;
    bf::Transform* playersParent = players.playersParent ? &players.playersParent->transform() : nullptr;
    bf::Transform* enemiesParent = enemies.enemiesParent ? &enemies.enemiesParent->transform() : nullptr;
    const int perSide = units / 2;
    const int columns = Columns(perSide);
    const float half = static_cast<float>(columns) * kSpacing / 2;
    const int groundMask = unit_body::LayerMask("Ground");
    const bf::Quaternion towardEnemies = bf::QuaternionFromEuler(bf::Vector3(0, 90, 0));
    const bf::Quaternion towardPlayers = bf::QuaternionFromEuler(bf::Vector3(0, -90, 0));
    // The ground under every slot first, then the copies, as the enemy army stands its formation.
    std::vector<bf::Vector3> origins;
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < perSide; ++k) {
        const float depth = gap / 2 + static_cast<float>(k / columns) * kSpacing;
        const float z = -half + static_cast<float>(k % columns) * kSpacing;
        origins.emplace_back(side == 1 ? depth : -depth, 100, z);
      }
    }
    const auto hits = unit_body::RaycastPoints(origins, bf::Vector3(0, -1, 0), groundMask);
    for (size_t slot = 0; slot < hits.size(); ++slot) {
      if (!hits[slot]) continue;
      const bool enemy = slot >= static_cast<size_t>(perSide);
      const bool archer = (slot % static_cast<size_t>(perSide)) % 5 == 4;
      const bf::PrefabRef& prefab = enemy ? (archer ? orcArcher : warrior) : (archer ? bowman : swordsman);
      bf::GameObject* unit = bf::Instantiate(prefab, *hits[slot], enemy ? towardPlayers : towardEnemies,
                                             enemy ? enemiesParent : playersParent);
      if (!unit) continue;
      if (enemy) {
        enemies.enemies.emplace_back(unit);
      } else {
        players.players.emplace_back(unit);
        players.army.emplace_back(unit);
      }
    }
  }

  std::optional<bf::Engine> engine_;
};

}  // namespace bench
