/*
 * Waits in a coroutine begun at Start and then requests the named scene; the registration ties
 * both fields to their JSON names and checks their values.
 */
#include "app/load_scene_after_delay.h"

#include "platform/assets/asset_database.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"

void LoadSceneAfterDelay::Start() { StartCoroutine(LoadAfterDelay()); }

bf::Routine LoadSceneAfterDelay::LoadAfterDelay() {
  co_await bf::WaitForSecondsRealtime{delay};
  bf::SceneManager::LoadScene(sceneName);
}

BF_COMPONENT(LoadSceneAfterDelay) {
  t.field("sceneName", &LoadSceneAfterDelay::sceneName).field("delay", &LoadSceneAfterDelay::delay);
  t.check([](const LoadSceneAfterDelay& c, bf::LoadContext& ctx, const std::string& path) {
    if (c.delay < 0) ctx.Error(path + "/delay", "must not be negative");
    // The name is looked up only when the context carries an asset database; without one, just an
    // empty name is an error.
    if (c.sceneName.empty()) ctx.Error(path + "/sceneName", "names no scene");
    else if (ctx.assets && !ctx.assets->Exists("scenes/" + c.sceneName + ".json"))
      ctx.Error(path + "/sceneName", "no scene named \"" + c.sceneName + "\"");
  });
}
