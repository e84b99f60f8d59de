#pragma once
// A headless world for the service tests: an engine, a fresh saved-settings store, and an assets
// folder of its own holding the two service settings assets (written by each test from a base
// that has every ad type switched on) and a splash scene carrying the services.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../support/temp_folder.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace services_test {

constexpr float kFrame = 1.0f / 60.0f;

inline nlohmann::json BaseSettings() {
  return {{"type", "KivSDK_Settings"},
          {"enableAds", true},
          {"AccountKey", std::string(86, 'k')},
          {"BannerID", "banner-unit"},
          {"AppOpenID", "app-open-unit"},
          {"InterstitialID", "interstitial-unit"},
          {"RewardedID", "rewarded-unit"},
          {"showBannerAdAtStart", false},
          {"PrivacyPolicyURL", "https://example.org/privacy"}};
}

using bftest::TempFolder;

// The services of the first scene, on one object as the splash scene carries them.
inline const char* kServiceObject =
    R"({"name":"KivSDK","components":[{"type":"KivSDK"},{"type":"KivEventManager"},)"
    R"({"type":"KivAdManager"},{"type":"KivGAManager"}]})";

class World {
 public:
  // settings: the settings asset's fields over BaseSettings(); dataOnDisk: the saved settings
  // (and so the SDKs' files) live in a folder instead of in memory.
  explicit World(const nlohmann::json& settings = nlohmann::json::object(), bool dataOnDisk = false) {
    assets.Write("project.json", R"({"scenes":["Kiv_SplashScreen","Menu","Other"],"tags":["Untagged","MainCamera"]})");
    WriteSettings(settings);
    assets.Write("resources/KivSDK/Kiv SDK UI Setting.json", R"({"type":"KivSDKUISettings"})");
    assets.Write("scenes/Kiv_SplashScreen.json", std::string(R"({"objects":[)") + kServiceObject + "]}");
    assets.Write("scenes/Other.json", std::string(R"({"objects":[)") + kServiceObject + "]}");
    assets.Write("scenes/Menu.json", R"({"objects":[]})");
    if (dataOnDisk) bf::PlayerPrefs::Open(data.path());
    else bf::PlayerPrefs::OpenInMemory();
    engine = std::make_unique<bf::Engine>();
    engine->AddSystem(std::make_unique<bf::AssetDatabase>(assets.path()));
    bf::Debug::ClearRecent();
  }
  ~World() {
    engine.reset();
    bf::PlayerPrefs::Close();
  }

  // The game's own splash scene and service templates, in place of the bare service scene.
  void UseShippedSplash() const {
    const std::filesystem::path shipped = BF_SOURCE_ASSETS_DIR;
    std::filesystem::create_directories(assets.path() / "prefabs");
    std::filesystem::copy(shipped / "prefabs" / "KivSDK", assets.path() / "prefabs" / "KivSDK",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(shipped / "scenes" / "Kiv_SplashScreen.json", assets.path() / "scenes" / "Kiv_SplashScreen.json",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void WriteUISettings(const nlohmann::json& fields) const {
    nlohmann::json s = fields;
    s["type"] = "KivSDKUISettings";
    assets.Write("resources/KivSDK/Kiv SDK UI Setting.json", s.dump());
  }

  void WriteSettings(const nlohmann::json& overrides) const {
    nlohmann::json s = BaseSettings();
    for (const auto& [k, v] : overrides.items()) s[k] = v;
    assets.Write("resources/KivSDK/Kiv SDK Setting.json", s.dump());
  }

  void Load(const std::string& scene) { bf::SceneManager::LoadSceneNow(scene); }
  // A later run (the privacy question answered) with or without consent: the splash scene
  // starts the services, and the ads have had time to initialise and load.
  void StartServices(bool consent, double settle = 3.0) {
    bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
    bf::PlayerPrefs::SetInt("HAS_CONSENT", consent ? 1 : 0);
    Load("Kiv_SplashScreen");
    Run(settle);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(kFrame);
  }
  // Runs frames until `seconds` of (unscaled) time have passed.
  void Run(double seconds) {
    const double end = engine->unscaledTime() + seconds - 1e-6;
    while (engine->unscaledTime() < end) engine->Step(kFrame);
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : bf::Debug::RecentLines())
      if (l == line) return true;
    return false;
  }

  TempFolder assets;
  TempFolder data;
  std::unique_ptr<bf::Engine> engine;
};

}  // namespace services_test
