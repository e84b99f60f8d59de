/*
 * Writes one input to disk as a JSON file and runs it through the asset loaders. The first byte
 * picks the kind and the rest becomes the file's text. Project files get a folder of their own,
 * while the other kinds are dropped into the shared copy of the shipped assets, loaded and removed
 * again.
 */
#include <filesystem>
#include <nlohmann/json.hpp>

#include "fuzz_entries.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "scratch.h"

namespace bf::fuzz {
namespace fs = std::filesystem;

namespace {

// Builds the file the way `validate` does: errors go to the context, nothing runs a hook.
void LoadFuzzedFile(AssetDatabase& db, char kind) {
  LoadContext ctx;
  ctx.assets = &db;
  try {
    if (kind == 's') {
      SceneManager::BuildScene(db, "Fuzzed", ctx);
    } else if (kind == 't') {
      ctx.file = "prefabs/Fuzzed.json";
      db.ReadJson(ctx.file);
      if (auto prefab = db.FindPrefab("Fuzzed")) {
        Scene scratch("fuzz");
        // The scratch scene dies at the end of this block while ctx lives on, so nothing after it
        // may read ctx.scene.
        ctx.scene = &scratch;
        BuildPrefab(*prefab, nullptr, scratch, ctx, "");
      }
    } else {
      db.LoadAssetCollectingErrors("Fuzzed", ctx.errors);
    }
  } catch (const AssetError&) {
    // A file the loader refuses with a message is what it should do.
  }
}

}  // namespace

void FeedAssetFile(std::string_view input) {
  QuietLog();
  if (input.empty()) return;
  const char kind = input.front();
  const std::string_view text = input.substr(1);
  Engine engine;
  if (kind == 'p') {
    const fs::path project = FreshFolder("project");
    WriteFile(project / "project.json", text);
    try {
      engine.AddSystem(std::make_unique<AssetDatabase>(project));
    } catch (const AssetError&) {
    }
    return;
  }
  const fs::path& assets = ScratchAssets();
  // For example, "s{}" writes {} to scenes/Fuzzed.json, and "x{}" writes it to
  // resources/Fuzzed.json.
  const fs::path file = assets / (kind == 's' ? "scenes" : kind == 't' ? "prefabs" : "resources") / "Fuzzed.json";
  WriteFile(file, text);
  auto owned = std::make_unique<AssetDatabase>(assets);
  AssetDatabase& db = *owned;
  engine.AddSystem(std::move(owned));
  LoadFuzzedFile(db, kind);
  // The assets copy is shared by all inputs, so a file left here would still be there for the next
  // one.
  fs::remove(file);
}

}  // namespace bf::fuzz
