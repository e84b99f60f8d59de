#include <nlohmann/json.hpp>

#include "fuzz_entries.h"
#include "live_game.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/core/engine.h"

namespace bf::fuzz {

void FeedTemplate(std::string_view input) {
  json node = json::parse(input, nullptr, /*allow_exceptions=*/false);
  if (node.is_discarded()) return;
  LiveGame& game = LiveGame::In("Desert");
  auto prefab = Prefab::FromJson("Fuzzed", std::move(node), "prefabs/Fuzzed.json");
  if (!prefab) return;
  {
    // As `validate` builds it: every error reported, no hook run.
    LoadContext ctx;
    ctx.file = prefab->file;
    ctx.assets = AssetDatabase::Find();
    Scene scratch("fuzz");
    ctx.scene = &scratch;
    try {
      BuildPrefab(*prefab, nullptr, scratch, ctx, "");
    } catch (const AssetError&) {
      return;
    }
    if (!ctx.ok()) return;
  }
  // A template that builds cleanly is one the game may place: its hooks run in a real battle.
  GameObject* placed = Instantiate(*prefab);
  if (!placed) return;
  Handle<GameObject> handle(placed);
  game.Step(3);
  if (handle) Destroy(handle.get());
  game.Step(1);
}

}  // namespace bf::fuzz
