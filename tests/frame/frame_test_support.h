#pragma once
// Helpers for the frame tests: a headless engine, objects whose fields are set before their
// creation hooks run (as a scene file would), and a throw-away assets folder for scene files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../support/temp_folder.h"
#include "platform/assets/asset_database.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace frame_test {

// An object made the way a scene loader makes one: components added and configured first,
// then every creation hook, then (on the next frame or RunPendingStarts) every start-up hook.
inline bf::GameObject* Build(const std::string& name, const std::function<void(bf::GameObject&)>& fill,
                             bf::Transform* parent = nullptr) {
  bf::GameObject* object = bf::CreateGameObject(name, parent);
  object->BeginConstruction();
  fill(*object);
  bf::Engine::current().FinishConstruction(*object);
  return object;
}

using bftest::TempFolder;

// An assets folder with a project file and whatever scenes and templates a test writes.
class TempAssets : public TempFolder {
 public:
  explicit TempAssets(const std::string& scenesJsonList = R"(["A","B"])") : TempFolder("bf_frame") {
    std::filesystem::create_directories(path() / "scenes");
    std::filesystem::create_directories(path() / "prefabs");
    Write("project.json", R"({"scenes":)" + scenesJsonList + R"(,"tags":["Untagged","Enemy","Knight"]})");
  }
  // Installs the folder into the current engine, for scene loads and template look-ups.
  bf::AssetDatabase& Install() const {
    auto database = std::make_unique<bf::AssetDatabase>(path());
    bf::AssetDatabase& ref = *database;
    bf::Engine::current().AddSystem(std::move(database));
    return ref;
  }
};

// A fresh, empty saved-settings store for one test, in memory or in a folder of its own;
// closed again afterwards so no test sees another's settings.
class FreshStore {
 public:
  FreshStore() { bf::PlayerPrefs::OpenInMemory(); }
  explicit FreshStore(const std::filesystem::path& folder) { bf::PlayerPrefs::Open(folder); }
  ~FreshStore() { bf::PlayerPrefs::Close(); }
  FreshStore(const FreshStore&) = delete;
  FreshStore& operator=(const FreshStore&) = delete;
};

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace frame_test
