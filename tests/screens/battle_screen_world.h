#pragma once
// The real battle scene with its battle screen, headless, and the ways a player moves through it:
// buttons pressed through the real pointer path, troops placed, battles won or lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle/battle_world.h"
#include "frame/currency_manager.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/driver_queries.h"
#include "platform/ui/rect_transform.h"
#include "screens/character_button.h"
#include "screens/game_ui_manager.h"

namespace screens_test {

class BattleScreenWorld : public battle_test::BattleWorld {
 protected:
  // Eight small levels, each of four orcs, all in the desert.
  void LoadLevel(int currentLevel, int coins = 200) {
    std::vector<battle_test::LevelSpec> levels;
    for (int i = 0; i < 8; ++i)
      levels.push_back({2, {"Enemies/Orc Warrior", "Enemies/Orc Warrior", "Enemies/Orc Warrior", "Enemies/Orc Warrior"}, coins});
    WriteCatalogue(levels);
    Load("Desert", currentLevel);
    Frames(2);
  }

  static GameUIManager& Screen() { return *GameUIManager::Instance; }
  static bool Shown(const bf::Handle<bf::GameObject>& object) { return object && object->activeInHierarchy(); }
  static std::string TextOf(const bf::Handle<bf::Text>& label) { return label ? label->text : "<none>"; }
  static float PanelScale(const bf::Handle<bf::GameObject>& panel) { return panel->transform().localScale().x; }

  // Presses the index-th visible button of that action as a finger would; fails the test if none.
  void Press(const std::string& action, int index = 0) {
    Frames(1);
    const std::string problem = bf::ui::PressButton(action, index);
    ASSERT_EQ(problem, "") << action;
  }
  static bool Visible(const std::string& action) {
    for (const auto& b : bf::ui::VisibleButtons())
      if (b.action == action) return true;
    return false;
  }

  void PlaceAndStart() {
    PlaceTroop(0, 0, 0);
    Press("GameUIManager.StartBattle");
    ASSERT_TRUE(GameStateManager::Instance->battleStarted);
  }
  // Every enemy falls at once; the victory follows a second later.
  void KillEveryEnemy() {
    const UnitList enemies = EnemyManager::Instance->enemies;
    for (const auto& enemy : enemies)
      if (enemy) {
        Hub().RemoveEnemy.Raise(enemy.get());
        bf::Destroy(enemy.get());
      }
  }
  void KillEveryPlayer() {
    const UnitList players = Roster().players;
    for (const auto& player : players)
      if (player) {
        Hub().RemovePlayer.Raise(player.get());
        bf::Destroy(player.get());
      }
  }
  static std::string SceneName() { return bf::SceneManager::GetActiveScene().name(); }
  // Lets frames run until that scene is the active one (the loading screen's bar takes its time).
  bool WaitForScene(const std::string& name, float maxSeconds = 10) {
    for (int frame = 0; frame < static_cast<int>(maxSeconds / battle_test::kFrame) && SceneName() != name; ++frame)
      Frames(1);
    return SceneName() == name;
  }
  static int Earned() { return CurrencyManager::Instance->coins; }
  static int Wallet() { return CurrencyManager::Instance->GetTotalCoins(); }
};

}  // namespace screens_test
