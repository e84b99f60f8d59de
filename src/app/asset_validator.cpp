#include "app/asset_validator.h"

#include <algorithm>
#include <set>
#include <nlohmann/json.hpp>

#include "app/level_checks.h"
#include "app/manifest_check.h"
#include "app/setup_check.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"

namespace bf::app {
namespace fs = std::filesystem;
namespace {

// Collects lines once each, in the order first seen: a broken template placed by several scenes
// is one error, not one per scene.
class ErrorList {
 public:
  void Add(const std::string& line) {
    if (seen_.insert(line).second) lines_.push_back(line);
  }
  void AddAll(const std::vector<std::string>& lines) {
    for (const auto& line : lines) Add(line);
  }
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::set<std::string> seen_;
  std::vector<std::string> lines_;
};

void CheckScene(AssetDatabase& db, const std::string& name, ErrorList& errors) {
  LoadContext ctx;
  try {
    // Built and thrown away: no hook of any component runs.
    auto scene = SceneManager::BuildScene(db, name, ctx);
  } catch (const std::exception& e) {
    ctx.Error("", std::string("cannot be loaded: ") + e.what());
  }
  errors.AddAll(ctx.errors);
}

void CheckTemplate(AssetDatabase& db, const std::string& name, ErrorList& errors) {
  const std::string file = "prefabs/" + name + ".json";
  LoadContext ctx;
  ctx.file = file;
  ctx.assets = &db;
  try {
    db.ReadJson(file);  // the template loader only logs malformed JSON; here it is an error line
    auto prefab = db.FindPrefab(name);
    if (!prefab) {
      ctx.Error("", "cannot be loaded as a template");
    } else {
      Scene scratch("validate " + name);
      ctx.scene = &scratch;
      BuildPrefab(*prefab, nullptr, scratch, ctx, "");
    }
  } catch (const AssetError& e) {
    ctx.errors.push_back(e.what());
  } catch (const std::exception& e) {
    ctx.Error("", std::string("cannot be loaded: ") + e.what());
  }
  errors.AddAll(ctx.errors);
}

void CheckResource(AssetDatabase& db, const std::string& name, ErrorList& errors) {
  std::vector<std::string> found;
  try {
    db.LoadAssetCollectingErrors(name, found);
  } catch (const std::exception& e) {
    found.push_back("resources/" + name + ".json: /: cannot be loaded: " + e.what());
  }
  errors.AddAll(found);
}

}  // namespace

ValidationReport ValidateAssets(const fs::path& root) {
  ValidationReport report;
  ErrorList errors;
  // An engine of its own, so nothing that is built here reaches a running game.
  Engine engine;
  AssetDatabase* db = nullptr;
  try {
    auto owned = std::make_unique<AssetDatabase>(root, &report.errors);
    db = owned.get();
    engine.AddSystem(std::move(owned));
  } catch (const AssetError&) {
    return report;  // without the project's tags and layers nothing else can be judged
  }

  errors.AddAll(CheckManifest(db->files()));
  // What there is comes from the folder's list (its manifest), as the game sees it.
  const auto namesUnder = [&](const std::string& folder) { return db->files().NamesUnder(folder, ".json"); };
  std::vector<std::string> scenes = namesUnder("scenes");
  const auto& buildList = db->project().scenes;
  if (buildList.empty()) errors.Add("project.json: /scenes: the build lists no scene, so the game has nothing to start");
  for (size_t i = 0; i < buildList.size(); ++i) {
    const std::string& name = buildList[i];
    if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) continue;
    errors.Add("project.json: /scenes/" + std::to_string(i) + ": the build list names \"" + name +
               "\", but there is no scenes/" + name + ".json");
  }
  for (const auto& name : scenes) CheckScene(*db, name, errors);
  const auto templates = namesUnder("prefabs");
  for (const auto& name : templates) CheckTemplate(*db, name, errors);
  const auto resources = namesUnder("resources");
  for (const auto& name : resources) CheckResource(*db, name, errors);
  errors.AddAll(UnwinnableLevels(*db));
  const auto setups = namesUnder("setups");
  for (const auto& name : setups) errors.AddAll(CheckSetup(*db, "setups/" + name + ".json"));

  report.errors = errors.Take();
  report.scenes = static_cast<int>(scenes.size());
  report.templates = static_cast<int>(templates.size());
  report.resources = static_cast<int>(resources.size());
  report.setups = static_cast<int>(setups.size());
  return report;
}

}  // namespace bf::app
