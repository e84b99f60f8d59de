#pragma once
// Builds flat-shaded meshes face by face. Faces of convex solids are given with a point inside
// the solid, and are turned to face away from it, so no shape can end up inside out.
#include <initializer_list>
#include <vector>

#include "platform/render/mesh_data.h"

namespace bf {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

  // A convex polygon (a fan from its first corner) facing away from `inside`. Texture
  // coordinates are projected along the face's main axis unless given.
  void Face(const std::vector<Vector3>& corners, const Vector3& inside);
  void Face(const std::vector<Vector3>& corners, const Vector3& inside, const std::vector<Vector2>& uvs);
  // A polygon whose corners are already counter-clockwise seen from its front.
  void FrontFace(const std::vector<Vector3>& corners, const std::vector<Vector2>& uvs);

  MeshData Finish();

 private:
  MeshData mesh_;
};

}  // namespace bf
