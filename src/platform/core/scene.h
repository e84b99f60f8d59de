#pragma once
// A loaded scene: it owns its objects; the roots keep their sibling order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

class GameObject;
class Transform;

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // A new object at the root of this scene.
  GameObject* CreateObject(std::string name);
  const std::vector<Transform*>& roots() const { return roots_; }
  // By path from the roots: "Canvas/PlacementUI/Start". Inactive objects are found too.
  GameObject* FindPath(std::string_view path) const;
  size_t objectCount() const { return objects_.size(); }
  // Every object, in no particular order.
  std::vector<GameObject*> allObjects() const;

  // Ends an object that a build under way made and no longer needs: no hook has run on it, it
  // has no children and nothing refers to it. It leaves its parent (or the roots) and the scene;
  // the others keep their order. It is among the last made, so few objects move.
  void DiscardUnbuilt(GameObject* object);

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  void adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> release(GameObject* object);

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
};

}  // namespace bf
