#pragma once
// A scene object: name, tag, layer, activity, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_list.h"
#include "platform/core/object.h"
#include "platform/core/shared_name.h"
#include "platform/core/transform.h"

namespace bf {

class Scene;

// The tag of an object that was given none.
inline const SharedName& UntaggedTag() {
  static const SharedName untagged("Untagged");
  return untagged;
}

class GameObject : public Object {
  // These come first so they fill the room at the end of an Object: a battle holds half a
  // million objects.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool underConstruction_ = false;

 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  int layer = 0;
  // Kept once for the program, as a template's parts are named alike in every copy: a pointer
  // instead of a string's 32 bytes in each of half a million objects.
  SharedName name;
  SharedName tag = UntaggedTag();  // one copy of each tag for every object that has it

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Adds a component; outside of template instantiation its creation hook runs at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    [[maybe_unused]] static const bool hooksNoted = (Component::NoteHooksOf<T>(), true);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  // Moves the component at index to the end of another object's list. Both objects are under
  // construction and no hook has run on the component (a template's build keeps a part's
  // drawing on its parent).
  void MoveComponentUnbuilt(size_t index, GameObject& to);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    return out;
  }
  // This object first, then its children depth first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then each parent upwards.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const ComponentList& components() const { return components_; }

  // While true, AddComponent defers the creation hooks (templates are built whole first).
  bool underConstruction() const { return underConstruction_; }
  void BeginConstruction() { underConstruction_ = true; }

  // Finds an active object by name or path ("Canvas/PlacementUI") in the loaded scenes.
  static GameObject* Find(std::string_view path);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().collectInChildren<T>(out, includeInactive);
  }
  void moveToScene(Scene* scene);
  void hierarchyActivityMayHaveChanged();
  // Tells the enabled components of this object and every one below it of a new parent.
  void parentChanged();
  void refreshActivity(bool notify);

  Transform transform_{*this};
  ComponentList components_;
  Scene* scene_ = nullptr;
  size_t sceneIndex_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

// Called for every unit many times a frame: inline, now that the owner's layout is known.
inline Transform& Component::transform() const { return owner_->transform(); }

}  // namespace bf
