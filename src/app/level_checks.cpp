/*
 * Walks the level catalogue and collects lines for levels that cannot be won, for want of either
 * an enemy or an affordable troop. The first test needs the catalogue alone; the second builds the
 * level's scene to read its troop costs. A catalogue or scene that fails to load adds no line
 * here.
 */
#include "app/level_checks.h"

#include <algorithm>
#include <map>
#include <optional>

#include "app/simulate.h"
#include "army/character_manager.h"
#include "army/level_data.h"
#include "army/level_manager.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace bf::app {
namespace {

constexpr const char* kCatalogueFile = "resources/Level data.json";

// The troop costs of the roster that a scene sets up, or nothing when it sets none up.
std::optional<std::vector<int>> TroopCosts(AssetDatabase& db, const std::string& sceneName) {
  LoadContext ctx;
  std::unique_ptr<Scene> scene;
  try {
    scene = SceneManager::BuildScene(db, sceneName, ctx);
  } catch (const std::exception&) {
    return std::nullopt;  // the scene's own check reports it
  }
  if (!scene) return std::nullopt;
  // The first roster found decides, even one without troops: its empty list is not the same as
  // nullopt, and leads to the "offers no troop" line instead of a skipped level.
  for (GameObject* object : scene->allObjects())
    if (const auto* roster = object->GetComponent<CharacterManager>()) {
      std::vector<int> costs;
      for (const Troop& troop : roster->troops) costs.push_back(troop.troopCosts);
      return costs;
    }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> UnwinnableLevels(AssetDatabase& db) {
  std::vector<std::string> lines;
  std::shared_ptr<LevelData> catalogue;
  try {
    catalogue = std::dynamic_pointer_cast<LevelData>(db.LoadAsset(LevelManager::kCatalogueName));
  } catch (const std::exception&) {
    return lines;
  }
  if (!catalogue) return lines;
  std::map<std::string, std::optional<std::vector<int>>> costsByScene;
  for (size_t i = 0; i < catalogue->levels.size(); ++i) {
    const EnemyArmyLevel& level = catalogue->levels[i];
    const std::string path = std::string(kCatalogueFile) + ": /levels/" + std::to_string(i);
    // An entry with an empty name does not count, so a list holding nothing else gives 0 enemies.
    const auto enemies = std::count_if(level.units.begin(), level.units.end(),
                                       [](const PrefabRef& unit) { return !unit.name.empty(); });
    if (level.gridSize <= 0 || enemies == 0)
      lines.push_back(path + "/units: no enemy stands in the formation, so the level can never be won");

    // The nullopt of a scene without a roster is stored too, so levels that share a scene build it
    // once whatever came of it.
    if (!costsByScene.count(level.scene)) costsByScene[level.scene] = TroopCosts(db, level.scene);
    const auto& costs = costsByScene[level.scene];
    if (!costs) continue;
    std::optional<size_t> cheapest;
    // The strict comparison keeps the lowest index among equal costs. With costs 30, 10 and 5 on
    // level 1, troops 0 and 1 are unlocked, so troop 1 is the cheapest although troop 2 costs
    // less; a budget of 10 passes and 9 is reported.
    for (size_t t = 0; t < costs->size(); ++t)
      if (simulate::TroopUnlocked(static_cast<int>(t), static_cast<int>(i)) &&
          (!cheapest || (*costs)[t] < (*costs)[*cheapest]))
        cheapest = t;
    if (!cheapest) {
      lines.push_back(path + ": the scene \"" + level.scene + "\" offers no troop on this level");
    } else if (level.playerCoins < (*costs)[*cheapest]) {
      lines.push_back(path + "/playerCoins: " + std::to_string(level.playerCoins) +
                      " coins buy no troop (the cheapest offered on this level, troop " + std::to_string(*cheapest) +
                      ", costs " + std::to_string((*costs)[*cheapest]) + "), so the level can never be won");
    }
  }
  return lines;
}

}  // namespace bf::app
