/*
 * Binds the level catalogue and its entries to named data fields and checks the values at load.
 * Each problem is reported under the path of its own field and checking carries on, so one pass
 * can report several. A level is checked by itself; the catalogue only has to hold at least one.
 */
#include "army/level_data.h"

#include <string>

#include "platform/assets/asset_database.h"
#include "platform/assets/load_context.h"
#include "platform/assets/prefab.h"

BF_RECORD(EnemyArmyLevel) {
  t.field("gridSize", &EnemyArmyLevel::gridSize);
  t.field("units", &EnemyArmyLevel::units);
  t.field("playerCoins", &EnemyArmyLevel::playerCoins);
  t.field("scene", &EnemyArmyLevel::scene);
  // A formation that does not fill its square would place enemies from the wrong slots.
  t.check([](const EnemyArmyLevel& level, bf::LoadContext& ctx, const std::string& path) {
    if (level.gridSize < 0) ctx.Error(path + "/gridSize", "must not be negative");
    // A side of 3 needs 9 entries. Zero or less needs none, which also keeps a negative side from
    // becoming a huge unsigned number.
    const size_t expected = level.gridSize > 0 ? static_cast<size_t>(level.gridSize) * level.gridSize : 0;
    if (level.units.size() != expected)
      ctx.Error(path + "/units", "holds " + std::to_string(level.units.size()) +
                                     " entries, the formation of side " + std::to_string(level.gridSize) +
                                     " needs " + std::to_string(expected));
    if (level.playerCoins < 0) ctx.Error(path + "/playerCoins", "must not be negative");
    // Runs over the entries present, not the expected count, so a list of the wrong length can
    // still be checked; empty slots are skipped.
    for (size_t i = 0; i < level.units.size(); ++i)
      if (level.units[i] && !bf::TemplateRootHas(*level.units[i].prefab, "Enemy", ctx.assets))
        ctx.Error(path + "/units/" + std::to_string(i),
                  "the unit template \"" + level.units[i].name + "\" has no Enemy component on its root");
    // The existence check needs the asset database and is left out when the context has none.
    if (level.scene.empty()) {
      ctx.Error(path + "/scene", "names no scene");
    } else if (ctx.assets && !ctx.assets->Exists("scenes/" + level.scene + ".json")) {
      ctx.Error(path + "/scene", "no scene named \"" + level.scene + "\"");
    }
  });
}

BF_ASSET(LevelData) {
  t.field("levels", &LevelData::levels);
  t.field("armyToEdit", &LevelData::armyToEdit);
  t.field("customEnemyImages", &LevelData::customEnemyImages);
  t.field("customImages", &LevelData::customImages);
  t.check([](const LevelData& data, bf::LoadContext& ctx, const std::string& path) {
    if (data.levels.empty()) ctx.Error(path + "/levels", "the catalogue holds no level; there is nothing to play");
  });
}
