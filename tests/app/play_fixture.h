#pragma once
// A small playable project in a temporary folder: a field with a camera, a light, a ground, a
// box with a collider, and an interface with a button in the top-left corner and two labels.
// Only engine components are used, so the built game can load it as well as the tests.
#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/store/store_fixture.h"

namespace bftest {

inline constexpr const char* kFieldScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -10], "rotation": [25, 0, 0],
   "components": [{"type": "Camera", "backgroundColor": [0.45, 0.62, 0.85, 1]}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "DirectionalLight"}]},
  {"name": "Ground", "scale": [30, 1, 30], "components": [
     {"type": "MeshRenderer", "mesh": "plane", "material": {"color": [0.35, 0.6, 0.3, 1]}}]},
  {"name": "Box", "position": [3, 0.5, 0], "components": [
     {"type": "MeshRenderer", "mesh": "cube", "material": {"color": [0.8, 0.2, 0.2, 1]}},
     {"type": "BoxCollider", "size": [1, 1, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Go", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [10, -10], "sizeDelta": [120, 60]},
        {"type": "Image", "color": "#3080ff"},
        {"type": "Button"ACTION}],
      "children": [{"name": "Caption", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Go!", "fontSize": 30}]}]},
     {"name": "Hidden", "active": false, "components": [
        {"type": "RectTransform", "sizeDelta": [100, 40]}, {"type": "Text", "text": "not shown"}]}
   ]}]})";

// The field, with the button bound to `action` when one is given.
inline std::string FieldScene(const std::string& action = "") {
  std::string scene = kFieldScene;
  const std::string binding = action.empty() ? "" : ", \"action\": \"" + action + "\"";
  scene.replace(scene.find("ACTION"), 6, binding);
  return scene;
}

class PlayProject {
 public:
  explicit PlayProject(const std::string& action = "") {
    std::filesystem::create_directories(assets() / "scenes");
    std::filesystem::create_directories(data());
    std::ofstream(assets() / "project.json")
        << R"({"scenes": ["Field"], "tags": ["Untagged", "MainCamera"], "layers": ["Default", "TransparentFX", "Ignore Raycast", "Ground", "Water", "UI"]})";
    std::ofstream(assets() / "scenes" / "Field.json") << FieldScene(action);
  }
  std::filesystem::path assets() const { return folder_.path() / "assets"; }
  std::filesystem::path data() const { return folder_.path() / "data"; }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

}  // namespace bftest
