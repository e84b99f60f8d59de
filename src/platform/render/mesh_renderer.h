#pragma once
// Draws one procedural mesh with one material at its object's transform. Models are trees of
// objects with mesh renderers (a unit: body, head, weapon), described in templates:
//   {"type": "MeshRenderer", "mesh": "capsule", "material": {"color": "#3d6fd6"}}
#include <cstddef>
#include <string>

#include "platform/core/component.h"
#include "platform/core/shared_name.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"

namespace bf {

class LodGroup;
class RendererRegistry;

class MeshRenderer : public Component {
 public:
  SharedName mesh = BoxMesh();  // a name from MeshNames(), kept once for all renderers
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;

 private:
  mutable bool resolvedOnce_ = false;  // here, beside the flags above, to fill their word

 public:
  // The shape named by `mesh`, or nullptr when there is none of that name.
  const MeshData* meshData() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  static const SharedName& BoxMesh() {
    static const SharedName box("box");
    return box;
  }
  friend class RendererRegistry;
  RendererRegistry* registry_ = nullptr;  // the engine's list this is in, while enabled and active
  LodGroup* group_ = nullptr;                       // the group whose list holds it, if any
  size_t registrySlot_ = static_cast<size_t>(-1);  // place in that list
  mutable SharedName resolvedName_;  // the name resolved_ was found by
  mutable const MeshData* resolved_ = nullptr;
};

}  // namespace bf
