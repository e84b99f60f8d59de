#pragma once
// The assets folder: project settings (build list, tags, layers), templates (prefabs/), scenes
// (scenes/) and data assets (resources/), each a JSON file, read once and cached. Every file is
// read, and looked for, through the folder's AssetFiles (platform/assets/asset_files.h).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_files.h"
#include "platform/assets/codec.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"

namespace bf {

class Prefab;
class PrefabBlueprint;

struct ProjectSettings {
  std::vector<std::string> scenes;  // the build list: index 0 is the first scene
  std::vector<std::string> tags;
  std::vector<std::string> layers;  // index = layer number
  float gravity = -9.81f;
};

class AssetDatabase : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Assets; }
  // Reads project.json; throws AssetError when it is missing or malformed. Every error found
  // also goes to projectErrors when given (for tools that list them all).
  explicit AssetDatabase(std::filesystem::path root, std::vector<std::string>* projectErrors = nullptr);
  // The same over a folder opened already.
  explicit AssetDatabase(AssetFiles files, std::vector<std::string>* projectErrors = nullptr);
  ~AssetDatabase() override;
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;
  // The database installed in the current engine; throws AssetError when there is none.
  static AssetDatabase& Get();
  static AssetDatabase* Find();

  const std::filesystem::path& root() const { return files_.root(); }
  // The folder's files: what there is (its manifest) and the bytes of each.
  const AssetFiles& files() const { return files_; }
  const ProjectSettings& project() const { return project_; }

  // Parses a file relative to the root. Malformed JSON throws AssetError with line and column.
  json ReadJson(const std::string& relativePath) const;
  // Whether the folder's list of files holds it (the filesystem is not asked).
  bool Exists(const std::string& relativePath) const { return files_.Exists(relativePath); }

  // A template by name ("Archer", "UI/Dialog"): prefabs/<name>.json. nullptr when absent.
  std::shared_ptr<const Prefab> FindPrefab(const std::string& name);
  // Templates made in code (tests, generated content) take precedence over files.
  void AddPrefab(std::shared_ptr<const Prefab> prefab);
  // Changes whenever what a template name stands for may have changed (AddPrefab); unique among
  // every database of the process, so a template read against one is never taken for another's.
  uint64_t revision() const { return revision_; }
  // A template read against this folder: its prototypes are dropped with the folder, so the
  // references they hold (to templates of this folder, which hold them in turn) end with it.
  void Track(const std::shared_ptr<PrefabBlueprint>& blueprint);
  // A data asset by name ("Level data"): resources/<name>.json. Throws AssetError.
  std::shared_ptr<DataAsset> LoadAsset(const std::string& name);
  // The same, but every error found goes to `errors` (one line each) and the result is nullptr
  // when there was any: for tools that list every error at once.
  std::shared_ptr<DataAsset> LoadAssetCollectingErrors(const std::string& name, std::vector<std::string>& errors);

  int LayerIndex(const std::string& name) const;  // -1 when unknown
  std::string LayerName(int index) const;
  bool IsTag(const std::string& tag) const;

  int SceneBuildIndex(const std::string& name) const;  // -1 when not in the build list

  // Names are relative paths inside the assets folder; anything that could leave it is refused.
  static bool IsSafeName(const std::string& name) { return AssetFiles::IsSafeName(name); }

 private:
  void ReadProject(std::vector<std::string>* projectErrors);

  AssetFiles files_;
  ProjectSettings project_;
  std::map<std::string, std::shared_ptr<const Prefab>> prefabs_;
  std::map<std::string, std::shared_ptr<DataAsset>> assets_;
  uint64_t revision_ = 0;
  std::vector<std::weak_ptr<PrefabBlueprint>> blueprints_;
};

// A reference to a data asset by name, loaded when the field is read.
template <class T>
struct AssetRef {
  std::string name;
  std::shared_ptr<T> asset;
  T* get() const { return asset.get(); }
  T* operator->() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
  bool operator==(const AssetRef&) const = default;
};

namespace codec {
// A field naming a data asset: Null (no asset), Bad (reported), or Named with the asset loaded
// into `loaded`, or nullptr (reported) when it cannot be had; `tried` tells whether a load ran.
enum class AssetRefRead { Null, Bad, Named };
AssetRefRead ReadAssetRef(const json& j, std::string& name, std::shared_ptr<DataAsset>& loaded, bool& tried,
                          LoadContext& ctx, const std::string& path);
}  // namespace codec

template <class T>
struct JsonCodec<AssetRef<T>> {
  static void Read(AssetRef<T>& out, const json& j, LoadContext& ctx, const std::string& path) {
    std::string name;
    std::shared_ptr<DataAsset> loaded;
    bool tried = false;
    switch (codec::ReadAssetRef(j, name, loaded, tried, ctx, path)) {
      case codec::AssetRefRead::Null:
        out = {};
        return;
      case codec::AssetRefRead::Bad:
        return;
      case codec::AssetRefRead::Named:
        break;
    }
    out.name = name;
    if (!tried) return;
    auto typed = std::dynamic_pointer_cast<T>(loaded);
    if (loaded && !typed) ctx.Error(path, "the asset \"" + out.name + "\" is not of the needed type");
    out.asset = typed;
  }
};

class Resources {
 public:
  // The data asset of that name and type, or nullptr (with a log line) when it cannot be had.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    return std::dynamic_pointer_cast<T>(LoadAny(name));
  }
  static std::shared_ptr<DataAsset> LoadAny(const std::string& name);
};

}  // namespace bf
