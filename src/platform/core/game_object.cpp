/*
 * Ties objects to their components, activity and scenes. SetActive and hierarchy changes meet in
 * refreshActivity, which caches the state in the object and its components, then lets the engine
 * run the enabling or disabling hooks before going down to the children. Components reach the
 * engine through AddComponent, or later through Engine::FinishConstruction while the object is
 * under construction. The searches look through the active scene before the persistent one.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace bf {

GameObject::GameObject(std::string n) : name(n) {}

GameObject::~GameObject() {
  // Object and components are marked dead before their memory goes, so their life tokens no longer
  // report them alive.
  markDead();
  for (auto& c : components_) c->markDead();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  // Copied before the engine hears of the component, because its hooks and the frame walk read
  // this flag instead of the object.
  raw->ownerActive_ = activeInHierarchy_;
  components_.push_back(std::move(component));
  if (!underConstruction_ && Engine::exists()) Engine::current().componentAdded(raw);
  return raw;
}

// The index must be valid, as it is not checked. The remaining components keep their order, and
// the moved one goes to the end of the other object's list.
void GameObject::MoveComponentUnbuilt(size_t index, GameObject& to) {
  std::unique_ptr<Component> moving = std::move(components_[index]);
  components_.erase(components_.begin() + index);
  to.AddComponent(std::move(moving));
}

void GameObject::SetActive(bool active) {
  // Under an inactive parent only activeSelf_ changes; the hooks wait until the parent becomes
  // active.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActivity(true);
}

void GameObject::hierarchyActivityMayHaveChanged() { refreshActivity(!underConstruction_); }

void GameObject::parentChanged() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enabledCalled_ && !c->destroyPending()) c->OnTransformParentChanged();
  }
  // Children copy; a hook may reparent while we walk.
  const std::vector<Transform*> kids = transform_.children();
  for (Transform* child : kids) child->gameObject().parentChanged();
}

void GameObject::refreshActivity(bool notify) {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  // Nothing changed here, so the children, whose state depends on this one, need no visit. A child
  // with activeSelf_ false stops the walk in the same way when its parent is activated.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (const auto& c : components_) c->ownerActive_ = now;
  // Tells RunPendingStarts that components it left waiting may now be able to start.
  ++detail::activityChanges;
  if (notify && Engine::exists()) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      // A disabled component on an object being activated is passed false, so it gets no OnEnable.
      if (c->awoken_ && !c->destroyPending()) Engine::current().componentActivityChanged(c, now && c->enabled_);
    }
  }
  // Children copy; a hook may reparent while we walk.
  const std::vector<Transform*> kids = transform_.children();
  for (Transform* child : kids) child->gameObject().refreshActivity(notify);
}

void GameObject::moveToScene(Scene* target) {
  if (!scene_ || scene_ == target || !target) return;
  // Ownership passes through self from one scene to the other. An object without a scene, or
  // already in the target, ends the walk, and its children are not looked at.
  std::unique_ptr<GameObject> self = scene_->release(this);
  if (!self) return;
  target->adopt(std::move(self));
  for (Transform* child : transform_.children()) child->gameObject().moveToScene(target);
}

namespace {
GameObject* findIn(Scene& scene, std::string_view path) {
  GameObject* byPath = scene.FindPath(path);
  // An inactive match by path ends the search with null, without trying other objects of that
  // name. Only a path without a slash falls back to a name at any depth.
  if (byPath) return byPath->activeInHierarchy() ? byPath : nullptr;
  if (path.find('/') != std::string_view::npos) return nullptr;
  for (GameObject* o : scene.allObjects())
    if (o->name == path && o->activeInHierarchy() && !o->destroyPending()) return o;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
  Engine& e = Engine::current();
  if (auto* o = findIn(e.activeScene(), path)) return o;
  return findIn(e.persistentScene(), path);
}

// Matches in the active scene come first, so FindWithTag prefers them to persistent ones.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  Engine& e = Engine::current();
  std::vector<GameObject*> out;
  for (Scene* s : {&e.activeScene(), &e.persistentScene()})
    for (GameObject* o : s->allObjects())
      if (o->tag == tag && o->activeInHierarchy() && !o->destroyPending()) out.push_back(o);
  return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

}  // namespace bf
