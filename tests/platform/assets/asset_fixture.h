#pragma once
// A throwaway assets folder with a project file, written file by file by each test.
#include <filesystem>
#include <fstream>
#include <string>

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
