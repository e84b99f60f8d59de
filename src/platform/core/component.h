#pragma once
// A behaviour on a scene object. The engine calls the hooks below; a component overrides those
// it needs. The type name is the one the component registry (and so the scene files) uses.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/shared_name.h"

namespace bf {

namespace detail {
// Counts every change of a component's enabled flag or an object's activity in the hierarchy,
// so the engine can tell that components waiting, inactive, to start are still inactive.
inline uint64_t activityChanges = 0;
}  // namespace detail


class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  inline Transform& transform() const;  // defined in game_object.h, where the owner is known
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // Behaviours can be switched off on their own; a switched-off one gets no per-frame calls.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  RoutineRef StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // Hooks, in the order the engine calls them over a life.
  virtual void Awake() {}      // creation: every object of a scene is created before any Start
  virtual void OnEnable() {}   // each time it becomes active and enabled
  virtual void Start() {}      // once, before its first frame
  // The per-frame hooks. A component that does not override one is called there once; the base
  // hook notes it, and the engine leaves it out of that phase from then on.
  virtual void FixedUpdate() { inheritedHooks_ |= kInheritsFixedUpdate; }
  virtual void Update() { inheritedHooks_ |= kInheritsUpdate; }
  virtual void LateUpdate() { inheritedHooks_ |= kInheritsLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contacts (physics), and fingers on this object's collider: pressed on it, lifted after
  // pressing it, or moved onto it while held down after a press on the world (a finger dragged
  // across a row of cells enters each).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerDragEnter() {}
  // The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool) {}
  // The object, or one above it, was given another parent (while this was enabled).
  virtual void OnTransformParentChanged() {}

  // Tells the engine which of the per-frame hooks type T has no code of its own for, so that its
  // components join only the phases they work in from the first, instead of being called once
  // there to find out. Asked of the compiler: `&T::Update` names Component's own hook exactly when
  // neither T nor a class between it and Component declares one. A hook this cannot see (one
  // declared private) is found out at its first call, as before.
  template <class T>
  static void NoteHooksOf() {
    unsigned char inherited = 0;
    if constexpr (requires { &T::FixedUpdate; })
      if (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) inherited |= kInheritsFixedUpdate;
    if constexpr (requires { &T::Update; })
      if (std::is_same_v<decltype(&T::Update), void (Component::*)()>) inherited |= kInheritsUpdate;
    if constexpr (requires { &T::LateUpdate; })
      if (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) inherited |= kInheritsLateUpdate;
    NoteInheritedHooks(typeid(T), inherited);
  }
  // The hooks noted for a type by NoteHooksOf (nullptr: not noted).
  static const unsigned char* NotedInheritedHooks(const std::type_info& type);

  // Registered type name ("CoinManager"), set when made through the registry.
  const std::string& typeName() const { return typeName_; }
  void setTypeName(SharedName n) { typeName_ = n; }

 private:
  static constexpr unsigned char kInheritsFixedUpdate = 1, kInheritsUpdate = 2, kInheritsLateUpdate = 4;
  static void NoteInheritedHooks(const std::type_info& type, unsigned char inherited);
  // Laid out so the small members fill the gaps: a battle holds hundreds of thousands of these.
  unsigned char inheritedHooks_ = 0;  // the per-frame hooks this component has no code of its own for
  bool enabled_ = true;
  bool awoken_ = false;
  // Its places in the engine's list of behaviours and in the lists of its per-frame phases.
  static constexpr uint32_t kNoSlot = 0xffffffffu;
  uint32_t behaviourSlot_ = kNoSlot;
  uint32_t phaseSlots_[3] = {kNoSlot, kNoSlot, kNoSlot};
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool startQueued_ = false;
  // Its object's activeInHierarchy, kept here by the object: the frame's walk over behaviours then
  // reads the behaviour alone, not its object too.
  bool ownerActive_ = true;
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;
  GameObject* owner_ = nullptr;
  SharedName typeName_;  // one copy of each type's name for all its components
  // The routines it runs; made at its first routine, as most components never start one.
  std::unique_ptr<std::vector<std::shared_ptr<RoutineTask>>> routines_;
};

}  // namespace bf
