#pragma once
// Inside the physics world: the Bullet objects behind each collider and rigidbody. Only the
// physics folder includes this header.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/object_pool.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace bf::detail {

struct BodyEntry;

// Which side of a Bullet object a pointer names.
enum class EntryKind { Collider = 1, Body = 2 };

// Entries come from the object pools: the passes over every collider read them in order.
struct ColliderEntry : object_pool::Pooled {
  // What every pass over the colliders reads comes first, in the entry's first cache lines.
  Collider* collider = nullptr;
  // The collider's transform: a collider stays on the object it was added to.
  const Transform* transform = nullptr;
  // A collider that does not join a body's compound shape has its own Bullet object: static
  // colliders, triggers (also those that move with a body) and triangle meshes.
  std::unique_ptr<btCollisionObject> object;
  BodyEntry* body = nullptr;  // the rigidbody it moves with (as a compound child or alongside)
  bool built = false;
  bool trigger = false;
  bool queued = false;  // waiting in WorldImpl::membershipQueue, at queueIndex
  // The pose Bullet has is the one the transform gave at poseChanges (its worldChanges) with
  // poseCenter: while both hold, the pose need not be worked out again.
  bool poseCurrent = false;
  bool solidInBody = false;  // a child of body's compound shape
  uint32_t poseChanges = 0;
  Vector3 poseCenter{0, 0, 0};
  // Transform::watchedRescales() when scale was last found to hold: while it stands, scale still
  // holds, and the transform need not be looked at.
  uint64_t scaleStamp = ~uint64_t{0};
  ShapeKey key;
  // The rest is read when something changed.
  size_t slot = 0;  // place in WorldImpl::colliders
  Handle<Collider> handle;
  std::unique_ptr<btCollisionShape> shape;
  Vector3 scale{1, 1, 1};
  // The transform's worldChanges when its scale was last found equal to scale.
  uint32_t scaleChanges = 0;
  Vector3 pushedPosition{0, 0, 0};
  Quaternion pushedRotation{1, 0, 0, 0};
  Vector3 childPosition{0, 0, 0};  // pose inside the body, when a compound child
  Quaternion childRotation{1, 0, 0, 0};
  bool warnedMeshOnBody = false;
  uint32_t queueIndex = 0;
  // Equal to WorldImpl::touchGeneration while some pair in touching names this collider (after
  // wrapping round it may also be equal otherwise, which only costs a needless look).
  uint32_t touchGeneration = 0;
};

struct BodyEntry : object_pool::Pooled {
  Rigidbody* rb = nullptr;
  size_t slot = 0;  // place in WorldImpl::bodies
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> solids;  // index = child index in compound
  std::vector<ColliderEntry*> riders;  // every collider whose body this is, solid or not
  // One solid collider right at the pivot is the body's shape itself, not a compound child:
  // Bullet sweeps only such plain shapes for continuous collision detection.
  bool leaf = false;
  bool inWorld = false;
  bool compoundDirty = true;
  // The settings the Bullet body was last given.
  float mass = -1, drag = -1, angularDrag = -1;
  bool useGravity = true, isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
  // Pose written into the transform after the last step: a different transform means game code
  // moved the body.
  Vector3 pulledPosition{0, 0, 0};
  Quaternion pulledRotation{1, 0, 0, 0};
  Vector3 velocityBeforeStep{0, 0, 0};
};

struct PairKey {
  unsigned long a = 0, b = 0;  // instance ids, a < b
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

struct PairContact {
  Handle<Collider> a, b;
  std::vector<ContactPoint> points;  // normals towards a
  Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};  // just before the step
};

// Bullet's world, but its step leaves two kinds of box alone: a collider standing alone (no
// body), whose box is updated where it is moved, and a body that can meet nothing.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  bool membershipDirty = true;
  // The colliders that may have another body, or none, since the last sync (null where one
  // left the world); the others keep theirs.
  std::vector<ColliderEntry*> membershipQueue;
  uint32_t touchGeneration = 1;
  bool staticPosesBehind = false;  // some static collider moved but Bullet has its old pose
  long syncedFrame = -1, syncedFixedStep = -1;
  float fixedStep = 0.02f;
  std::map<PairKey, PairContact> touching;  // pairs in touch after the last step

  // Brings the Bullet world up to the transforms. For a step (forStep), a static collider that
  // moved stays where Bullet had it while it is far from everything that moves under physics:
  // until then no contact can involve it, and the next query or SyncTransforms puts it in place.
  void Sync(bool force, bool forStep = false);
  void SyncMembership();
  void QueueMembership(ColliderEntry& e);
  void Unqueue(ColliderEntry& e);
  // Queues every collider on the object and below it: a body there may now carry them.
  void QueueColliderSubtree(GameObject& object);
  // Whether the collider's shape or kind is not the one it was built with.
  bool ShapeChanged(ColliderEntry& e);
  void SetBody(ColliderEntry& e, BodyEntry* body);
  void SyncPoses(bool forStep);
  void Step(float dt);
  void PullPoses();
  // Gives Bullet the collider's pose if it changed since it was last given.
  void PushPose(ColliderEntry& e);
  void PushPose(ColliderEntry& e, const btTransform& pose);
  // Whether Bullet has the pose the collider's transform gives at changes (its worldChanges).
  bool PoseKnown(const ColliderEntry& e, uint32_t changes) const;
  void MarkPoseCurrent(ColliderEntry& e, uint32_t changes);
  // The box around everything that moves under physics, stretched by how far a step may take it.
  struct MovingRegion {
    static constexpr float kSlack = 1.0f;  // metres
    bool any = false;
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    void Add(const btCollisionObject& o, const btVector3& velocity, float dt);
    // Whether the collider, where Bullet has it or where it now stands, lies in the box.
    bool Reaches(const ColliderEntry& e, const btTransform& pose) const;
  };
  void DeliverContacts();
  void ForgetPairsOf(const Collider* c);

  // Bodies asleep on something that leaves the world must notice and fall.
  void WakeTouching(const btCollisionObject* object);
  void DetachCollider(ColliderEntry& e);
  void AttachCollider(ColliderEntry& e);
  void RebuildCompound(BodyEntry& b);
  bool SettingsChanged(const BodyEntry& b) const;
  // Gives the Bullet body the rigidbody's settings; the body must be out of the world.
  void ApplySettings(BodyEntry& b);
  void RemoveBodyFromWorld(BodyEntry& b);
  void AddBodyToWorld(BodyEntry& b);
  bool IsDynamic(const BodyEntry* b) const { return b && !b->isKinematic; }

  // The collider behind a Bullet object (and a compound child index, or -1).
  ColliderEntry* Resolve(const btCollisionObject* object, int childIndex) const;

  struct RayHitEntry {
    ColliderEntry* entry;
    float fraction;
    Vector3 normal;
  };
  // Every accepted hit along from..to (all = false: only the nearest).
  std::vector<RayHitEntry> CastRay(const btVector3& from, const btVector3& to, int layerMask, bool hitTriggers,
                                   bool all);
  std::vector<ColliderEntry*> Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                      bool hitTriggers);
};

btVector3 ToBt(const Vector3& v);
btQuaternion ToBt(const Quaternion& q);
Vector3 FromBt(const btVector3& v);
Quaternion FromBt(const btQuaternion& q);
// Where a collider's shape stands in the world: its transform's pose moved by center.
btTransform ColliderWorldPose(const Collider& c);

}  // namespace bf::detail
