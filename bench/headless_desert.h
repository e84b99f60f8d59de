#pragma once
// A quiet headless engine with the shipped assets, the settings store in memory and the Desert
// scene loaded (not yet stepped), for benchmarks that fight or copy units on a real battlefield.
#include <memory>
#include <optional>

#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace bench {

inline void OpenHeadlessDesert(std::optional<bf::Engine>& engine) {
  bf::Debug::SetEcho(false);
  bf::EngineOptions options;
  options.headless = true;
  options.seed = 7;
  engine.emplace(options);
  bf::PlayerPrefs::OpenInMemory();
  engine->AddSystem(std::make_unique<bf::AssetDatabase>(BF_SOURCE_ASSETS_DIR));
  bf::SceneManager::LoadSceneNow("Desert");
}

inline void CloseHeadlessDesert(std::optional<bf::Engine>& engine) {
  engine.reset();
  bf::PlayerPrefs::Close();
}

}  // namespace bench
