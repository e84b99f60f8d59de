#pragma once
// The real game content in a throw-away copy of the assets folder, a headless engine on a screen
// of a chosen size and a fresh saved-settings store: tests load the real menu scenes, press
// buttons through the real pointer path and step real frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/temp_folder.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/store/store.h"
#include "platform/ui/driver_queries.h"
#include "platform/ui/ui_system.h"

namespace menu_test {

constexpr float kFrame = 1.0f / 60.0f;

class MenuWorld : public ::testing::Test {
 protected:
  explicit MenuWorld(int width = 1080, int height = 1920) {
    bf::Screen::SetSize(width, height);
    std::filesystem::copy(BF_SOURCE_ASSETS_DIR, folder_.path(), std::filesystem::copy_options::recursive);
    bf::PlayerPrefs::OpenInMemory();
  }
  ~MenuWorld() override {
    bf::PlayerPrefs::Close();
    bf::Screen::SetSize(1920, 1080);
  }

  void WriteFile(const std::string& relative, const std::string& text) const { folder_.Write(relative, text); }

  void Load(const std::string& scene) {
    if (!installed_) {
      engine.AddSystem(std::make_unique<bf::AssetDatabase>(folder_.path()));
      installed_ = true;
    }
    bf::SceneManager::LoadSceneNow(scene);
    Frames(1);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  // Presses the index-th visible button of that action as a finger would, and lets a frame run.
  void Press(const std::string& action, int index = 0) {
    bf::UiSystem::Get().Refresh();
    const std::string error = bf::ui::PressButton(action, index);
    ASSERT_EQ(error, "") << "pressing " << action << " #" << index;
    Frames(1);
  }
  static int VisibleCount(const std::string& action) {
    bf::UiSystem::Get().Refresh();
    int n = 0;
    for (const auto& b : bf::ui::VisibleButtons()) n += b.action == action;
    return n;
  }
  // A wallet from earlier runs: the first start of the game would otherwise empty it.
  static void SetWallet(int coins) {
    bf::PlayerPrefs::SetInt("IfGameStartedFristTime", 0);
    bf::PlayerPrefs::SetInt("Coins", coins);
  }
  static std::string ActiveScene() { return bf::Engine::current().activeScene().name(); }

  bf::Engine engine;

 private:
  bftest::TempFolder folder_{"bf_menu"};
  bool installed_ = false;
};

}  // namespace menu_test
