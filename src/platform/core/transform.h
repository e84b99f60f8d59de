#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  // Local values are relative to the parent; world values to the scene.
  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p) { localPosition_ = p; }
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); }
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
  void setLocalEulerAngles(const Vector3& e) { localRotation_ = QuaternionFromEuler(e); }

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

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  std::vector<Transform*>* siblings() const;

  GameObject& owner_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace bf
