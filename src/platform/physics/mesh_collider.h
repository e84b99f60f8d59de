#pragma once
// A triangle mesh given as data, for uneven ground and walls. It stands still or follows its
// object's transform; on a moving rigidbody it does not join the body (triangle meshes have no
// volume for the solver) and is reported once in the log.
#include <memory>
#include <vector>

#include "platform/physics/collider.h"

namespace bf {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  std::vector<Vector3> vertices;  // local space
  std::vector<int> triangles;     // three vertex indices per triangle

  // Replace the mesh at run time (changing the fields directly works too after MarkMeshChanged).
  void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
  void MarkMeshChanged() { ++meshVersion_; }
  // Empty when the data can be built; otherwise what is wrong with it.
  std::string MeshProblem() const;

  btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
  ShapeKey shapeKey() const override;
  bool canJoinRigidbody() const override { return false; }
  std::string ShapeProblem() const override { return MeshProblem(); }

 private:
  unsigned meshVersion_ = 0;
};

}  // namespace bf
