/*
 * Reads the project's settings, prefabs and data assets from JSON files and keeps what it has
 * loaded by name. Construction reads project.json first and throws if it is not valid, so a
 * database that exists has usable settings. Prefabs and assets are read on first request and
 * shared from then on. Field errors gather in a LoadContext, and an asset that refers to another
 * comes back into the same database through ReadAssetRef.
 */
#include "platform/assets/asset_database.h"

#include <nlohmann/json.hpp>

#include "platform/assets/field_range.h"
#include "platform/assets/json_text.h"
#include "platform/assets/prefab.h"
#include "platform/assets/prefab_blueprint.h"
#include "platform/core/log.h"

namespace bf {
namespace fs = std::filesystem;

namespace {
// One counter serves every database in the process, so two databases never carry the same
// revision; the first number given out is 1.
uint64_t NextRevision() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

namespace {

// Runs while the delegating constructor's argument is being built, before any member exists, so
// the error is noted here and then thrown on.
AssetFiles OpenFolder(fs::path root, std::vector<std::string>* projectErrors) {
  try {
    return AssetFiles(std::move(root));
  } catch (const AssetError& e) {
    if (projectErrors) projectErrors->push_back(e.what());
    throw;
  }
}

}  // namespace

AssetDatabase::AssetDatabase(fs::path root, std::vector<std::string>* projectErrors)
    : AssetDatabase(OpenFolder(std::move(root), projectErrors), projectErrors) {}

AssetDatabase::AssetDatabase(AssetFiles files, std::vector<std::string>* projectErrors)
    : files_(std::move(files)), revision_(NextRevision()) {
  ReadProject(projectErrors);
}

void AssetDatabase::ReadProject(std::vector<std::string>* projectErrors) {
  json p;
  try {
    p = ReadJson("project.json");
  } catch (const AssetError& e) {
    if (projectErrors) projectErrors->push_back(e.what());
    throw;
  }
  // The fields below report into ctx instead of throwing, so one pass can collect several
  // mistakes. The caller's list receives all of them, the exception only the first.
  LoadContext ctx;
  ctx.file = "project.json";
  if (!p.is_object()) {
    if (projectErrors) projectErrors->push_back("project.json: /: expected an object");
    throw AssetError("project.json: /: expected an object");
  }
  if (p.contains("scenes")) JsonCodec<std::vector<std::string>>::Read(project_.scenes, p["scenes"], ctx, "/scenes");
  if (p.contains("tags")) JsonCodec<std::vector<std::string>>::Read(project_.tags, p["tags"], ctx, "/tags");
  if (p.contains("layers")) JsonCodec<std::vector<std::string>>::Read(project_.layers, p["layers"], ctx, "/layers");
  if (p.contains("gravity")) {
    // Read into a local, so that a value out of range never reaches project_. The check also needs
    // ctx.ok(), so after any earlier error the default stays.
    float gravity = project_.gravity;
    JsonCodec<float>::Read(gravity, p["gravity"], ctx, "/gravity");
    if (ctx.ok() && Range::Magnitude().Above(0).AtMost(1000).Check(gravity, ctx, "/gravity")) project_.gravity = gravity;
  }
  if (project_.layers.size() > 32) ctx.Error("/layers", "at most 32 layers");
  if (!ctx.ok()) {
    if (projectErrors) projectErrors->insert(projectErrors->end(), ctx.errors.begin(), ctx.errors.end());
    throw AssetError(ctx.errors.front());
  }
  // Index 0 therefore always names a layer.
  if (project_.layers.empty()) project_.layers = {"Default"};
  // The built-in tags are added only where the project does not list them, so none appears twice.
  for (const char* builtin : {"Untagged", "MainCamera"})
    if (!IsTag(builtin)) project_.tags.push_back(builtin);
}

// Blueprints may be held elsewhere and outlive the database; those still alive are told to
// release, while expired ones are skipped.
AssetDatabase::~AssetDatabase() {
  for (auto& tracked : blueprints_)
    if (auto blueprint = tracked.lock()) blueprint->Release();
}

// The sweep runs only when the list is full and the next push_back would reallocate, so its cost
// is spread over many calls. Only weak references are kept, so tracking does not keep a blueprint
// alive.
void AssetDatabase::Track(const std::shared_ptr<PrefabBlueprint>& blueprint) {
  // Forgotten ones are swept now and then, so reading many short-lived templates keeps it small.
  if (blueprints_.size() >= 64 && blueprints_.size() == blueprints_.capacity())
    std::erase_if(blueprints_, [](const std::weak_ptr<PrefabBlueprint>& b) { return b.expired(); });
  blueprints_.push_back(blueprint);
}

AssetDatabase* AssetDatabase::Find() { return Engine::exists() ? Engine::current().GetSystem<AssetDatabase>() : nullptr; }

AssetDatabase& AssetDatabase::Get() {
  AssetDatabase* db = Find();
  if (!db) throw AssetError("no assets folder is loaded");
  return *db;
}

json AssetDatabase::ReadJson(const std::string& relativePath) const {
  const std::string text = files_.Read(relativePath);
  try {
    return ParseJsonText(text, json_limits::kAssetFileDepth);
  } catch (const JsonTextError& e) {
    // LineColumn turns the parser's byte offset into a position a person can look up, which is why
    // the raw text is kept until here.
    throw AssetError(relativePath + ":" + LineColumn(text, e.byte) + ": malformed JSON: " + e.what());
  }
}

// A missing or malformed file gives nullptr and is not remembered, so the next call tries the disk
// again; only the malformed one is logged. Loading a prefab leaves the revision as it is.
std::shared_ptr<const Prefab> AssetDatabase::FindPrefab(const std::string& name) {
  if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
  const std::string file = "prefabs/" + name + ".json";
  if (!Exists(file)) return nullptr;
  json node;
  try {
    node = ReadJson(file);
  } catch (const AssetError& e) {
    Debug::Log(e.what());
    return nullptr;
  }
  auto prefab = Prefab::FromJson(name, std::move(node), file);
  prefabs_[name] = prefab;
  return prefab;
}

void AssetDatabase::AddPrefab(std::shared_ptr<const Prefab> prefab) {
  prefabs_[prefab->name] = std::move(prefab);
  // A prefab of the same name may have been replaced, so the number changes and a revision noted
  // earlier no longer matches.
  revision_ = NextRevision();
}

std::shared_ptr<DataAsset> AssetDatabase::LoadAsset(const std::string& name) {
  std::vector<std::string> errors;
  auto asset = LoadAssetCollectingErrors(name, errors);
  if (!errors.empty()) {
    // With three errors the message is the first one followed by " (and 2 more)".
    std::string message = errors.front();
    if (errors.size() > 1) message += " (and " + std::to_string(errors.size() - 1) + " more)";
    throw AssetError(message);
  }
  return asset;
}

// Returns the asset, or nullptr with at least one error appended. Errors already in the list are
// kept.
std::shared_ptr<DataAsset> AssetDatabase::LoadAssetCollectingErrors(const std::string& name,
                                                                    std::vector<std::string>& errors) {
  if (auto it = assets_.find(name); it != assets_.end()) return it->second;
  const std::string file = "resources/" + name + ".json";
  // The name becomes part of a path, so it is checked before any file is read.
  if (!IsSafeName(name)) {
    errors.push_back(file + ": not a name inside the assets folder");
    return nullptr;
  }
  json j;
  try {
    j = ReadJson(file);
  } catch (const AssetError& e) {
    errors.push_back(e.what());
    return nullptr;
  }
  LoadContext ctx;
  ctx.file = file;
  // Lets ReadAssetRef load the assets that this one's fields name.
  ctx.assets = this;
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    ctx.Error("/type", "a data asset needs a \"type\" name");
  } else {
    const std::string type = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(TypeKind::Asset, type);
    if (!info) {
      ctx.Error("/type", "unknown data asset type \"" + type + "\"");
    } else {
      std::shared_ptr<DataAsset> asset = info->makeAsset();
      asset->assetName = name;
      info->ReadFields(asset.get(), j, ctx, "", {"type"});
      info->RunChecks(asset.get(), ctx, "");
      if (ctx.ok()) {
        // Stored only after its fields and checks passed, so the cache holds no half-read asset
        // and a failed one is read afresh next time.
        assets_[name] = asset;
        return asset;
      }
    }
  }
  errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
  return nullptr;
}

// The index is the position in the project's list, from 0 to 31 as the list is capped at 32; -1
// means no such layer.
int AssetDatabase::LayerIndex(const std::string& name) const {
  for (size_t i = 0; i < project_.layers.size(); ++i)
    if (project_.layers[i] == name) return static_cast<int>(i);
  return -1;
}

std::string AssetDatabase::LayerName(int index) const {
  return index >= 0 && index < static_cast<int>(project_.layers.size()) ? project_.layers[static_cast<size_t>(index)] : "";
}

bool AssetDatabase::IsTag(const std::string& tag) const {
  for (auto& t : project_.tags)
    if (t == tag) return true;
  return false;
}

int AssetDatabase::SceneBuildIndex(const std::string& name) const {
  for (size_t i = 0; i < project_.scenes.size(); ++i)
    if (project_.scenes[i] == name) return static_cast<int>(i);
  return -1;
}

// Turns the exceptions of Get and LoadAsset, including the one for no loaded folder, into a log
// line and nullptr.
std::shared_ptr<DataAsset> Resources::LoadAny(const std::string& name) {
  try {
    return AssetDatabase::Get().LoadAsset(name);
  } catch (const AssetError& e) {
    Debug::Log(std::string("Resource \"") + name + "\" cannot be loaded: " + e.what());
    return nullptr;
  }
}

namespace codec {

// Named means only that j held a name, not that the asset loaded: a failure is reported through
// ctx and leaves loaded as it was. tried tells whether a load was attempted at all, which needs an
// assets folder in ctx.
AssetRefRead ReadAssetRef(const json& j, std::string& name, std::shared_ptr<DataAsset>& loaded, bool& tried,
                          LoadContext& ctx, const std::string& path) {
  tried = false;
  if (j.is_null()) return AssetRefRead::Null;
  if (!j.is_string()) {
    ctx.Error(path, "expected an asset name, got " + JsonTypeName(j));
    return AssetRefRead::Bad;
  }
  name = j.get<std::string>();
  if (!ctx.assets) {
    ctx.Error(path, "no assets folder to load \"" + name + "\" from");
    return AssetRefRead::Named;
  }
  tried = true;
  try {
    loaded = ctx.assets->LoadAsset(name);
    if (!loaded) ctx.Error(path, "the asset \"" + name + "\" is not of the needed type");
  } catch (const AssetError& e) {
    ctx.Error(path, std::string("cannot load asset \"") + name + "\": " + e.what());
  }
  return AssetRefRead::Named;
}

}  // namespace codec

}  // namespace bf
