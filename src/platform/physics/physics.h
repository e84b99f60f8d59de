#pragma once
// Queries against the physics world, for game code:
//
//   bf::RaycastHit hit;
//   if (bf::Physics::Raycast(origin, bf::Vector3(0, -1, 0), hit, bf::kInfinity, groundMask)) ...
//   for (bf::Collider* c : bf::Physics::OverlapSphere(centre, radius)) ...
//
// Trigger colliders are hit by ray casts and found by overlap spheres (queriesHitTriggers, on by
// default). Ray casts by default skip the layer "Ignore Raycast" (layer 2); overlap spheres look
// at every layer. Colliders that
// were made, enabled or disabled since the last query are seen at once; other transform changes
// are seen by the first query of each frame and each fixed step (SyncTransforms forces it).
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"

namespace bf {

class GameObject;
class Rigidbody;
class Transform;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  Transform* transform() const;
  GameObject* gameObject() const;
};

class Physics {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

  static Vector3 gravity();
  static void setGravity(const Vector3& g);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);

  // The nearest collider along the ray within maxDistance whose layer is in layerMask.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers);
  // Every collider along the ray, nearest first, each once.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = DefaultRaycastLayers);
  // Every collider that touches or lies inside the sphere, each once.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers);
  static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers);

  static void SyncTransforms();
};

// A press on the world: casts the main camera's ray through the screen point (pixels from the
// lower-left corner) and calls OnPointerDown on every enabled component of the object of the
// first collider hit. Returns that object, or null when there is no camera or nothing was hit.
// The input layer calls it, with the pointer's id, for presses the user interface did not take.
GameObject* PhysicsPick(const Vector2& screenPoint, int pointerId = 0);
// Taps and drags look for colliders of these layers first and take the nearest collider of any
// layer only when none of them is under the finger: a target that matters (a placement cell)
// wins over what stands in front of it on screen. 0 turns it off. Kept by the engine until changed.
void SetPickFirstLayers(int layerMask);
// That finger moved while still down: `screenPoint` is where it is now, or empty while the
// interface covers it. When the object of the first collider under it is not the one it was
// over (the pressed one, to begin with), OnPointerDragEnter is called on every enabled
// component of that object; moving on within one collider calls nothing, and leaving a collider
// and coming back enters it again. Returns the object under the finger, or null.
GameObject* PhysicsDrag(int pointerId, const std::optional<Vector2>& screenPoint);
// That finger lifted: OnPointerUp on every enabled component of the object its press reached
// (wherever the finger is now), once. Returns that object, or null.
GameObject* PhysicsRelease(int pointerId = 0);

}  // namespace bf
