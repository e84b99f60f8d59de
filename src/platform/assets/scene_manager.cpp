/*
 * Turns a scene's JSON file into a Scene and swaps it in for the active one. BuildScene parses and
 * collects errors in a LoadContext, and buildOrThrow turns those into an AssetError, so a scene
 * with errors never reaches activate. The load functions differ in when that pair runs: at once,
 * at the end of the frame, or split over frames with an AsyncOperation shared between the caller
 * and the queued callbacks. Build indexes are resolved to names first.
 */
#include "platform/assets/scene_manager.h"

#include <nlohmann/json.hpp>

#include "platform/assets/prefab.h"
#include "platform/core/log.h"

namespace bf {

std::unique_ptr<Scene> SceneManager::BuildScene(AssetDatabase& assets, const std::string& name, LoadContext& ctx) {
  const std::string file = "scenes/" + name + ".json";
  ctx.file = file;
  ctx.assets = &assets;
  // The safety check comes first and short-circuits, so an unsafe name is never looked up on disk.
  if (!AssetDatabase::IsSafeName(name) || !assets.Exists(file)) {
    ctx.errors.push_back(file + ": no such scene");
    return nullptr;
  }
  json j;
  try {
    j = assets.ReadJson(file);
  } catch (const AssetError& e) {
    ctx.errors.push_back(e.what());
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name, assets.SceneBuildIndex(name));
  // ctx borrows the scene; the returned pointer owns it. From here on errors come with a non-null
  // scene, so callers must test ctx.ok() and not the pointer.
  ctx.scene = scene.get();
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    ctx.Error("/objects", "a scene needs a list of \"objects\"");
    return scene;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects") ctx.Error("/" + it.key(), "unknown field \"" + it.key() + "\" of a scene");
  const json& objects = j["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    BuildObject(objects[i], nullptr, *scene, ctx, "/objects/" + std::to_string(i));
  // Runs after the loop, so work put off while building one object can rely on the later ones too.
  ctx.RunDeferred();
  return scene;
}

namespace {
std::unique_ptr<Scene> buildOrThrow(const std::string& name) {
  AssetDatabase& assets = AssetDatabase::Get();
  LoadContext ctx;
  auto scene = SceneManager::BuildScene(assets, name, ctx);
  if (!ctx.ok()) {
    std::string message = ctx.errors.front();
    // Three errors give the first one followed by "(and 2 more)".
    if (ctx.errors.size() > 1) message += " (and " + std::to_string(ctx.errors.size() - 1) + " more)";
    throw AssetError(message);
  }
  return scene;
}

void activate(std::unique_ptr<Scene> scene) { Engine::current().ReplaceActiveScene(std::move(scene)); }
}  // namespace

void SceneManager::LoadSceneNow(const std::string& name) {
  // The build finishes before activation begins, so a throw leaves the current scene in place.
  activate(buildOrThrow(name));
  Engine::current().RunPendingStarts();
}

void SceneManager::LoadScene(const std::string& name) {
  // The name is captured by copy because the callback runs after this call has returned.
  Engine::current().RunAtEndOfFrame([name] {
    try {
      activate(buildOrThrow(name));
    } catch (const AssetError& e) {
      Debug::Log("Scene \"" + name + "\" cannot be loaded: " + e.what());
    }
  });
}

void SceneManager::LoadScene(int buildIndex) {
  const std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    Debug::Log("No scene at build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(name);
}

namespace {
// Looks at the end of each frame whether activation is allowed yet.
void pollActivation(std::shared_ptr<AsyncOperation> op, std::shared_ptr<std::unique_ptr<Scene>> built) {
  // Each callback holds both shared pointers, which keeps the operation and the waiting scene
  // alive even if the caller drops its handle.
  Engine::current().RunAtEndOfFrame([op, built] {
    if (!op->allowSceneActivation) {
      pollActivation(op, built);
      return;
    }
    activate(std::move(*built));
    // Set after activate returns, so isDone is not seen before the swap.
    op->progress = 1.0f;
    op->isDone = true;
  });
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  // The file is read at the end of this frame; from then on progress stands at 0.9 and the
  // activation is looked at from the next frame on.
  Engine::current().RunAtEndOfFrame([op, name] {
    // A unique_ptr alone would make the polling lambda move-only; the shared wrapper keeps it
    // copyable.
    auto built = std::make_shared<std::unique_ptr<Scene>>();
    try {
      *built = buildOrThrow(name);
    } catch (const AssetError& e) {
      // A failed load also ends with isDone true, but progress stays 0, so callers tell the two
      // apart by error.
      op->error = e.what();
      op->isDone = true;
      Debug::Log("Scene \"" + name + "\" cannot be loaded: " + e.what());
      return;
    }
    op->progress = 0.9f;
    pollActivation(op, built);
  });
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    // A bad index gives an already finished operation instead of null, so callers can handle it
    // like a failed load.
    auto op = std::make_shared<AsyncOperation>();
    op->error = "no scene at build index " + std::to_string(buildIndex);
    op->isDone = true;
    Debug::Log("No scene at build index " + std::to_string(buildIndex));
    return op;
  }
  return LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() { return Engine::current().activeScene(); }

int SceneManager::sceneCountInBuildSettings() {
  AssetDatabase* db = AssetDatabase::Find();
  return db ? static_cast<int>(db->project().scenes.size()) : 0;
}

std::string SceneManager::SceneNameAt(int buildIndex) {
  AssetDatabase* db = AssetDatabase::Find();
  // With three scenes, 0 to 2 are valid, while -1 and 3 give "".
  if (!db || buildIndex < 0 || buildIndex >= static_cast<int>(db->project().scenes.size())) return "";
  return db->project().scenes[static_cast<size_t>(buildIndex)];
}

}  // namespace bf
