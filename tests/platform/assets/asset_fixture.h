#pragma once
// A throwaway assets folder with a project file, written file by file by each test.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../support/temp_folder.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"

namespace bftest {

class TempAssets : public TempFolder {
 public:
  TempAssets() : TempFolder("bf_assets") {
    Write("project.json",
          R"({"scenes": ["First", "Second"], "tags": ["Untagged", "Enemy", "Ground"], "layers": ["Default", "Ground", "Units"]})");
  }
};

// An engine with the assets folder installed.
struct AssetEngine {
  TempAssets files;
  bf::Engine engine;
  bf::AssetDatabase* db = nullptr;
  void install() {
    auto owned = std::make_unique<bf::AssetDatabase>(files.path());
    db = owned.get();
    engine.AddSystem(std::move(owned));
  }
};

// The game's own assets installed in an engine.
struct GameAssets {
  bf::Engine engine;
  bf::AssetDatabase* db = nullptr;
  GameAssets() {
    auto owned = std::make_unique<bf::AssetDatabase>(BF_SOURCE_ASSETS_DIR);
    db = owned.get();
    engine.AddSystem(std::move(owned));
  }
  // The names of the game's unit templates ("Units/Swordsman"): troops, enemies, heroes, wizards.
  static std::vector<std::string> UnitTemplates() {
    std::vector<std::string> names;
    const std::filesystem::path prefabs = std::filesystem::path(BF_SOURCE_ASSETS_DIR) / "prefabs";
    for (const char* folder : {"Units", "Enemies", "Heroes", "Wizards"})
      for (const auto& entry : std::filesystem::directory_iterator(prefabs / folder))
        if (entry.path().extension() == ".json") names.push_back(std::string(folder) + "/" + entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The message with which loading a scene is refused, or "" when it loads.
inline std::string SceneLoadError(const std::string& scene) {
  try {
    bf::SceneManager::LoadSceneNow(scene);
  } catch (const bf::AssetError& e) {
    return e.what();
  }
  return "";
}

}  // namespace bftest
