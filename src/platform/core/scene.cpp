#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace bf {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name) {
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = object.get();
  adopt(std::move(object));
  roots_.push_back(&raw->transform());
  return raw;
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  object->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::release(GameObject* object) {
  const size_t i = object->sceneIndex_;
  if (i >= objects_.size() || objects_[i].get() != object) return nullptr;
  std::unique_ptr<GameObject> out = std::move(objects_[i]);
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
  if (!object->transform().parent()) roots_.erase(std::remove(roots_.begin(), roots_.end(), &object->transform()), roots_.end());
  object->scene_ = nullptr;
  return out;
}

void Scene::DiscardUnbuilt(GameObject* object) {
  const size_t i = object->sceneIndex_;
  if (i >= objects_.size() || objects_[i].get() != object) return;
  Transform& t = object->transform();
  std::vector<Transform*>& siblings = t.parent() ? t.parent()->children_ : roots_;
  // From the back: the object is one of the last made.
  if (auto at = std::find(siblings.rbegin(), siblings.rend(), &t); at != siblings.rend()) siblings.erase(std::next(at).base());
  t.parent_ = nullptr;
  std::unique_ptr<GameObject> gone = std::move(objects_[i]);
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
  for (size_t k = i; k < objects_.size(); ++k) objects_[k]->sceneIndex_ = k;
  gone->scene_ = nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Transform* root : roots_) {
    if (root->gameObject().name != first || root->gameObject().destroyPending()) continue;
    if (slash == std::string_view::npos) return &root->gameObject();
    if (Transform* t = root->Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

}  // namespace bf
