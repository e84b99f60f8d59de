#pragma once
// The real game content in a throw-away copy of the assets folder, a headless engine and a fresh
// saved-settings store: tests load the real battle scenes and step real frames. A test may
// replace the level catalogue with its own levels before loading a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "army/character_manager.h"
#include "army/coin_manager.h"
#include "army/enemy_manager.h"
#include "army/grid_manager.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/store/store.h"

namespace battle_test {

constexpr float kFrame = 1.0f / 60.0f;

// One level of a test catalogue: side, one template name (or "") per slot, budget, scene.
struct LevelSpec {
  int gridSize;
  std::vector<std::string> units;
  int playerCoins;
  std::string scene = "Desert";
};

class BattleWorld : public ::testing::Test {
 protected:
  BattleWorld() {
    std::filesystem::copy(BF_SOURCE_ASSETS_DIR, folder_.path(), std::filesystem::copy_options::recursive);
    bf::PlayerPrefs::OpenInMemory();
  }
  ~BattleWorld() override {
    bf::PlayerPrefs::Close();
  }

  void WriteFile(const std::string& relative, const std::string& text) const { folder_.Write(relative, text); }

  void WriteCatalogue(const std::vector<LevelSpec>& levels) const {
    std::string text = R"({"type": "LevelData", "levels": [)";
    for (size_t i = 0; i < levels.size(); ++i) {
      const LevelSpec& l = levels[i];
      text +=
          (i ? "," : "") + std::string(R"({"gridSize": )") + std::to_string(l.gridSize) + R"(, "units": [)";
      for (size_t u = 0; u < l.units.size(); ++u)
        text += (u ? "," : "") + (l.units[u].empty() ? std::string("null") : "\"" + l.units[u] + "\"");
      text += R"(], "playerCoins": )" + std::to_string(l.playerCoins) + R"(, "scene": ")" + l.scene + "\"}";
    }
    WriteFile("resources/Level data.json", text + "]}");
  }

  // Installs the assets and loads a scene at the saved level.
  void Load(const std::string& scene, int currentLevel = 0) {
    bf::PlayerPrefs::SetInt("currentLevel", currentLevel);
    if (!installed_) {
      engine.AddSystem(std::make_unique<bf::AssetDatabase>(folder_.path()));
      installed_ = true;
    }
    bf::SceneManager::LoadSceneNow(scene);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
  }
  // Seconds of game time: as many frames as that at full speed; more while a slow-motion finish
  // stretches the clock; as many as real seconds while the game is paused.
  void Seconds(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    const float start = bf::Time::time();
    for (int n = 0; n < frames * 10; ++n) {
      if (n >= frames && (bf::Time::timeScale() == 0 || bf::Time::time() - start >= seconds - 1e-4f)) break;
      Frames(1);
    }
  }

  static EventManager& Hub() { return *EventManager::Instance; }
  static CharacterManager& Roster() { return *CharacterManager::Instance; }
  static int Budget() { return CoinManager::Instance->coins; }

  // Chooses a troop type as the unit bar does and taps troop cell (i, j).
  static void PlaceTroop(int troop, int i, int j) {
    Hub().CharacterIndex.Raise(troop);
    bf::GameObject* cell = GridManager::Instance->CellAt(i, j);
    ASSERT_NE(cell, nullptr) << "no cell " << i << "," << j;
    for (auto& c : cell->components()) c->OnPointerDown();
  }

  bf::Engine engine;

 private:
  bftest::TempFolder folder_{"bf_battle"};
  bool installed_ = false;
};

}  // namespace battle_test

namespace battle_test {

// A copy of a real template at a world position, as the armies make them.
inline bf::GameObject* Spawn(const std::string& templateName, const bf::Vector3& at) {
  bf::PrefabRef ref{templateName, bf::AssetDatabase::Get().FindPrefab(templateName)};
  EXPECT_TRUE(ref.prefab) << "no template " << templateName;
  return bf::Instantiate(ref, at, bf::Quaternion(1, 0, 0, 0));
}

// An enemy that joins the enemy army's list, as the enemy army places them.
inline bf::GameObject* SpawnEnemy(const std::string& templateName, const bf::Vector3& at) {
  bf::GameObject* enemy = Spawn(templateName, at);
  if (enemy) EnemyManager::Instance->enemies.emplace_back(enemy);
  return enemy;
}

// A troop that joins the player's lists, as the roster deploys them.
inline bf::GameObject* SpawnTroop(const std::string& templateName, const bf::Vector3& at) {
  bf::GameObject* troop = Spawn(templateName, at);
  if (troop) {
    CharacterManager::Instance->players.emplace_back(troop);
    CharacterManager::Instance->army.emplace_back(troop);
  }
  return troop;
}

}  // namespace battle_test
