/*
 * Takes the ground out of a battle scene so that it can be used without the level. A scene
 * qualifies when it is in the build and places a "Level Setup" among its root objects; Names lists
 * those that do. Load checks this again, gathers the remaining roots under a single new root and
 * instantiates that, so the caller can remove the whole battlefield by destroying one object.
 */
#include "army/sandbox/sandbox_battlefield.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/core/log.h"

namespace sandbox_battlefield {
namespace {

// The roots of a battle scene that belong to its level, not to its ground.
bool BelongsToTheLevel(const nlohmann::json& node) {
  // A node without a text "prefab" entry counts as ground and is kept.
  if (!node.is_object() || !node.contains("prefab") || !node["prefab"].is_string()) return false;
  const std::string placed = node["prefab"].get<std::string>();
  return placed == "Level Setup" || placed == "Camera Rig";
}

bool PlacesALevelSetup(const nlohmann::json& scene) {
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return false;
  const auto& objects = scene["objects"];
  return std::any_of(objects.begin(), objects.end(), [](const nlohmann::json& node) {
    // A missing "prefab" yields a null value here, which is not a string, so the node is passed
    // over without an exception.
    return node.is_object() && node.value("prefab", nlohmann::json()).is_string() &&
           node["prefab"].get<std::string>() == "Level Setup";
  });
}

std::string SceneFile(const std::string& name) { return "scenes/" + name + ".json"; }

}  // namespace

bool IsBattlefield(const bf::AssetDatabase& assets, const std::string& name, std::string& whyNot) {
  // The name becomes part of a file path, so both tests come before the scene is read.
  if (assets.SceneBuildIndex(name) < 0 || !bf::AssetDatabase::IsSafeName(name)) {
    whyNot = "no battle scene named \"" + name + "\" in the build";
    return false;
  }
  // A scene file that cannot be read or parsed is treated like one without a level setup, so Names
  // skips it and carries on.
  try {
    if (PlacesALevelSetup(assets.ReadJson(SceneFile(name)))) return true;
  } catch (const std::exception&) {
  }
  whyNot = "the scene \"" + name + "\" is no battle scene";
  return false;
}

std::vector<std::string> Names(const bf::AssetDatabase& assets) {
  std::vector<std::string> names;
  std::string whyNot;
  for (const std::string& scene : assets.project().scenes)
    if (IsBattlefield(assets, scene, whyNot)) names.push_back(scene);
  return names;
}

bf::GameObject* Load(bf::AssetDatabase& assets, const std::string& name) {
  std::string whyNot;
  if (!IsBattlefield(assets, name, whyNot)) {
    bf::Debug::Log("Sandbox: " + whyNot);
    return nullptr;
  }
  nlohmann::json scene = assets.ReadJson(SceneFile(name));
  nlohmann::json ground = nlohmann::json::array();
  // Indexing "objects" relies on IsBattlefield having found an array there. Nodes are moved out of
  // this local copy: five roots, two of them the level setup and the camera rig, leave three
  // children.
  for (auto& node : scene["objects"])
    if (!BelongsToTheLevel(node)) ground.push_back(std::move(node));
  nlohmann::json root = {{"name", "Battlefield"}, {"children", std::move(ground)}};
  auto prefab = bf::Prefab::FromJson("Battlefield " + name, std::move(root), SceneFile(name));
  return bf::Instantiate(*prefab);
}

}  // namespace sandbox_battlefield
