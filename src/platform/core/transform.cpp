#include "platform/core/transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace bf {

void Transform::ForgetWorld(uint8_t stillTrue) {
  ++worldChanges_;
  cached_ &= stillTrue;
  if (!keptBelow_) return;
  keptBelow_ = false;
  for (Transform* child : children_) child->ForgetWorld();
}

void Transform::Keep(Cached value) const {
  cached_ |= value;
  for (const Transform* t = parent_; t && !t->keptBelow_; t = t->parent_) t->keptBelow_ = true;
}

void Transform::Moved(Change change, uint8_t stillTrue) {
  ForgetWorld(stillTrue);
  if ((watch_ & kWatchedBelow) || ((watch_ & kWatchedItself) && change == kPositionMoved)) ++watchedMoves_;
}

void Transform::WatchWorldPosition() {
  watch_ |= kWatchedItself;
  for (Transform* t = parent_; t && !(t->watch_ & kWatchedBelow); t = t->parent_) t->watch_ |= kWatchedBelow;
}

void Transform::WatchWorldScale() {
  watch_ |= kScaleWatchedItself;
  for (Transform* t = parent_; t && !(t->watch_ & kScaleWatchedBelow); t = t->parent_) t->watch_ |= kScaleWatchedBelow;
}

Vector3 Transform::position() const {
  Settle();
  return settledPosition();
}

Vector3 Transform::settledPosition() const {
  if (!(cached_ & kPositionCached)) {
    worldPosition_ = parent_ ? parent_->settledTransformPoint(localPosition_) : localPosition_;
    Keep(kPositionCached);
  }
  return worldPosition_;
}

void Transform::setPosition(const Vector3& world) {
  Settle();
  const Vector3 local = parent_ ? parent_->settledInverseTransformPoint(world) : world;
  if (std::memcmp(&local, &localPosition_, sizeof local) == 0) return;
  localPosition_ = local;
  // Its own world turn and scale do not depend on where it stands.
  Moved(kPositionMoved, kRotationCached | kScaleCached);
}

Quaternion Transform::rotation() const {
  Settle();
  return settledRotation();
}

Quaternion Transform::settledRotation() const {
  if (!(cached_ & kRotationCached)) {
    const Quaternion r = parent_ ? glm::normalize(parent_->settledRotation() * localRotation_) : localRotation_;
    worldRotation_ = r;
    Keep(kRotationCached);
  }
  return worldRotation_;
}

void Transform::setRotation(const Quaternion& world) {
  Settle();
  const Quaternion local =
      parent_ ? glm::normalize(glm::inverse(parent_->settledRotation()) * world) : glm::normalize(world);
  // A unit facing the target it already faces turns nothing: its parts keep their world values.
  if (std::memcmp(&local, &localRotation_, sizeof local) == 0) return;
  localRotation_ = local;
  // Nor its world position on its turn.
  Moved(kTurnedOrScaled, kPositionCached | kScaleCached);
}

Vector3 Transform::lossyScale() const {
  Settle();
  return settledLossyScale();
}

Vector3 Transform::settledLossyScale() const {
  if (!(cached_ & kScaleCached)) {
    const Vector3 s = parent_ ? parent_->settledLossyScale() * localScale_ : localScale_;
    world().scale = s;
    Keep(kScaleCached);
  }
  return world_->scale;
}

Matrix4 Transform::localToWorldMatrix() const {
  Settle();
  return settledMatrix();
}

Matrix4 Transform::settledMatrix() const {
  if (!(cached_ & kMatrixCached)) {
    const Matrix4 m = settledLocalMatrix();
    const Matrix4 w = parent_ ? parent_->settledMatrix() * m : m;
    world().matrix = w;
    Keep(kMatrixCached);
  }
  return world_->matrix;
}

Matrix4 Transform::settledLocalMatrix() const {
  return glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(Matrix4(1.0f), localScale_);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  Settle();
  return settledTransformPoint(local);
}

Vector3 Transform::settledTransformPoint(const Vector3& local) const {
  // The origin of the object is its world position: the same sum the walk below makes.
  if (local == Vector3(0, 0, 0)) return settledPosition();
  const Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->settledTransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Settle();
  return settledInverseTransformPoint(world);
}

Vector3 Transform::settledInverseTransformPoint(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->settledInverseTransformPoint(world) : world;
  const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  Settle();
  localRotation_ = glm::normalize(localRotation_ * QuaternionFromEuler(eulerDegrees));
  Moved(kTurnedOrScaled);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
  const Vector3 dir = worldTarget - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  setRotation(LookRotation(dir, up));
}

std::vector<Transform*>* Transform::siblings() const {
  if (parent_) return &parent_->children_;
  Scene* scene = owner_.scene();
  return scene ? &scene->roots_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == this || (newParent && newParent->IsChildOf(*this))) return;  // no cycles
  if (newParent) newParent->Settle();
  Settle();
  // Only a move that keeps the world pose asks for it: a template's part given its parent keeps
  // its local values and need not make world values no one reads.
  Vector3 wp{0, 0, 0}, ws{1, 1, 1};
  Quaternion wr{1, 0, 0, 0};
  if (keepWorld) {
    wp = settledPosition();
    wr = settledRotation();
    ws = settledLossyScale();
  }
  if (auto* list = siblings()) list->erase(std::remove(list->begin(), list->end(), this), list->end());
  parent_ = newParent;
  if (newParent && newParent->owner_.scene() != owner_.scene()) owner_.moveToScene(newParent->owner_.scene());
  if (auto* list = siblings()) list->push_back(this);
  Moved(kPositionMoved);
  if (newParent && (watch_ & (kWatchedItself | kWatchedBelow))) {
    for (Transform* t = newParent; t && !(t->watch_ & kWatchedBelow); t = t->parent_) t->watch_ |= kWatchedBelow;
  }
  // Its scale in the world is now the product of other scales above it.
  NoteRescale();
  if (newParent && (watch_ & (kScaleWatchedItself | kScaleWatchedBelow))) {
    for (Transform* t = newParent; t && !(t->watch_ & kScaleWatchedBelow); t = t->parent_) t->watch_ |= kScaleWatchedBelow;
  }
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    ForgetWorld();
  }
  owner_.hierarchyActivityMayHaveChanged();
  owner_.parentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  auto* list = siblings();
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  auto* list = siblings();
  if (!list) return;
  list->erase(std::remove(list->begin(), list->end(), this), list->end());
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

void Transform::SetAsLastSibling() {
  auto* list = siblings();
  if (list) SetSiblingIndex(static_cast<int>(list->size()));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->owner_.name == part && !c->owner_.destroyPending()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

}  // namespace bf
