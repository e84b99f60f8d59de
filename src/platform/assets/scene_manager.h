#pragma once
// Loading scenes by name or build index: at once (at the end of the frame), or in the background
// with activation held back until allowSceneActivation is set.
#include <memory>
#include <string>

#include "platform/assets/asset_database.h"

namespace bf {

class AsyncOperation {
 public:
  float progress = 0;              // 0.9 once loaded and waiting for activation; 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string sceneName;
  std::string error;               // set when the scene could not be loaded
};

class SceneManager {
 public:
  // Queues the change for the end of the current frame. A scene that cannot be loaded is logged
  // and the current scene stays.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Loads and activates now, running the start-up hooks; throws AssetError on a bad scene.
  static void LoadSceneNow(const std::string& name);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
  static std::string SceneNameAt(int buildIndex);  // "" when out of range

  // Builds a scene from its file without running any hook (validation and loading share this).
  static std::unique_ptr<Scene> BuildScene(AssetDatabase& assets, const std::string& name, LoadContext& ctx);
};

}  // namespace bf
