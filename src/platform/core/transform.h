#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy. The world
// values are worked out once after a change (of the object or of one above it) and kept, so
// asking again costs nothing; they are the same numbers as a walk up the hierarchy gives.
// A transform posed by a DeferredPose (an animator's part), or below one, has that pose written
// before any of its values is given or changed.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/deferred_pose.h"
#include "platform/core/math.h"

namespace bf {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  // Local values are relative to the parent; world values to the scene.
  const Vector3& localPosition() const {
    Settle();
    return localPosition_;
  }
  void setLocalPosition(const Vector3& p) {
    Settle();
    localPosition_ = p;
    Moved(kPositionMoved);
  }
  const Quaternion& localRotation() const {
    Settle();
    return localRotation_;
  }
  void setLocalRotation(const Quaternion& q) {
    Settle();
    localRotation_ = glm::normalize(q);
    Moved(kTurnedOrScaled);
  }
  const Vector3& localScale() const {
    Settle();
    return localScale_;
  }
  void setLocalScale(const Vector3& s) {
    Settle();
    localScale_ = s;
    NoteRescale();
    Moved(kTurnedOrScaled);
  }
  // Takes another transform's local position, rotation and scale exactly as they are (a copy of
  // a template stands as its prototype does).
  void CopyLocalPose(const Transform& from) {
    Settle();
    from.Settle();
    localPosition_ = from.localPosition_;
    localRotation_ = from.localRotation_;
    localScale_ = from.localScale_;
    NoteRescale();
    Moved(kPositionMoved);
  }
  Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation()); }
  void setLocalEulerAngles(const Vector3& e) {
    Settle();
    localRotation_ = QuaternionFromEuler(e);
    Moved(kTurnedOrScaled);
  }

  Vector3 position() const;
  void setPosition(const Vector3& world);
  Quaternion rotation() const;
  void setRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
  void setEulerAngles(const Vector3& e) { setRotation(QuaternionFromEuler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * kForward; }
  Vector3 right() const { return rotation() * kRight; }
  Vector3 up() const { return rotation() * kUp; }

  Matrix4 localToWorldMatrix() const;
  // The local values as a matrix: the world matrix is the parent's times this one.
  Matrix4 localMatrix() const {
    Settle();
    return settledLocalMatrix();
  }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

  void Translate(const Vector3& worldDelta) { setPosition(position() + worldDelta); }
  void Rotate(const Vector3& eulerDegrees);  // about the object's own axes
  void LookAt(const Vector3& worldTarget, const Vector3& up = kUp);
  void LookAt(const Transform& target, const Vector3& up = kUp) { LookAt(target.position(), up); }

  // Hierarchy. A new child is the last sibling. With keepWorld the world pose is kept.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  // A child by a path of names separated by '/', e.g. "Canvas/PlacementUI/Start".
  Transform* Find(std::string_view path) const;

  // A spatial index asks to learn of every change of this object's world position: from then
  // on any such change (its own move, its reparenting, a move, turn or scaling of an object
  // above it) counts one more in watchedMoves(). Its own turns do not count.
  void WatchWorldPosition();
  static uint64_t watchedMoves() { return watchedMoves_; }

  // A collider asks to learn of every change of this object's scale in the world: from then on
  // a change of its own or an above object's local scale, or a reparenting here or above, counts
  // one more in watchedRescales(). While that count stands, no watched object's scale changed.
  void WatchWorldScale();
  static uint64_t watchedRescales() { return watchedRescales_; }

  // Counts the times this object's world values may have changed once one of them had been
  // asked for: a cache compares it with the count it saw to learn that nothing moved, turned,
  // was rescaled or reparented here or above since then. Only a count taken after reading a
  // world value (position, rotation, scale, matrix) is kept up to date.
  uint32_t worldChanges() const {
    Settle();
    return worldChanges_;
  }

  // The deferred pose that writes this transform's local values (nullptr: none); see
  // deferred_pose.h. The pose's owner sets it on the transforms it poses and clears it before
  // it goes.
  DeferredPose* posedBy() const { return posedBy_; }
  void setPosedBy(DeferredPose* pose) { posedBy_ = pose; }

 private:
  // Has every pending pose of this transform or of one above it written.
  void Settle() const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->posedBy_ && t->posedBy_->posePending()) t->posedBy_->WritePendingPose();
  }
  // The world values of a settled transform (its pose and those above it written).
  Vector3 settledPosition() const;
  Quaternion settledRotation() const;
  Vector3 settledLossyScale() const;
  Matrix4 settledMatrix() const;
  Matrix4 settledLocalMatrix() const;
  Vector3 settledTransformPoint(const Vector3& local) const;
  Vector3 settledInverseTransformPoint(const Vector3& world) const;

  enum Change : uint8_t { kPositionMoved, kTurnedOrScaled };
  enum Watch : uint8_t { kWatchedItself = 1, kWatchedBelow = 2, kScaleWatchedItself = 4, kScaleWatchedBelow = 8 };
  void NoteRescale() const {
    if (watch_ & (kScaleWatchedItself | kScaleWatchedBelow)) ++watchedRescales_;
  }
  enum Cached : uint8_t { kPositionCached = 1, kRotationCached = 2, kScaleCached = 4, kMatrixCached = 8 };
  // stillTrue: the world values of this object (not of those below) that the change leaves as they were.
  void Moved(Change change, uint8_t stillTrue = 0);
  void ForgetWorld(uint8_t stillTrue = 0);
  // Marks a world value as kept, and the objects above as having kept values below them.
  void Keep(Cached value) const;

  friend class GameObject;
  friend class Scene;
  friend class Engine;
  std::vector<Transform*>* siblings() const;

  GameObject& owner_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  // The kept world position and rotation, beside the local values: the values asked for most
  // (every unit's, many times a step), read without a second block to fetch.
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  DeferredPose* posedBy_ = nullptr;
  uint8_t watch_ = 0;
  mutable uint8_t cached_ = 0;
  // Some object below keeps a world value: a change here must reach down to it.
  mutable bool keptBelow_ = false;
  // Sits in what was padding: the object does not grow.
  uint32_t worldChanges_ = 0;
  // The other kept world values, made when one is first asked for: most parts of a battle's units
  // are never asked (a battle fought headless draws nothing), and hundreds of thousands of
  // objects would otherwise carry eighty bytes each that no one reads.
  struct WorldValues {
    Vector3 scale{1, 1, 1};
    Matrix4 matrix{1.0f};
  };
  WorldValues& world() const {
    if (!world_) world_ = std::make_unique<WorldValues>();
    return *world_;
  }
  mutable std::unique_ptr<WorldValues> world_;
  static inline uint64_t watchedMoves_ = 0;
  static inline uint64_t watchedRescales_ = 0;
};

}  // namespace bf
