#pragma once
// Draws one procedural mesh with one material at its object's transform. Models are trees of
// objects with mesh renderers (a unit: body, head, weapon), described in templates:
//   {"type": "MeshRenderer", "mesh": "capsule", "material": {"color": "#3d6fd6"}}
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/shared_name.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"

namespace bf {

class LodGroup;
class RendererRegistry;

// A mesh name and the shape it names (nullptr for none), found once for the whole program.
struct MeshByName {
  SharedName name;
  const MeshData* mesh = nullptr;
};

// Where a part kept on its parent stands below that parent's object: at `first`, or for a part
// that was two levels below, at `first` (its own parent's pose) and then `second` (its own).
// Multiplied in the order the two objects' world matrices were, so the result is the same to
// the last bit.
struct PartPose {
  Matrix4 first{1.0f};
  Matrix4 second{1.0f};
  bool chained = false;
};

class MeshRenderer : public Component {
 public:
  SharedName mesh = BoxMesh();  // a name from MeshNames(), kept once for all renderers
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;

 private:
  // Place in its registry's or group's list, and which of the two `place_` is; here, beside the
  // flags above, to fill their word.
  bool grouped_ = false;
  uint32_t registrySlot_ = kNoSlot;

 public:
  // The shape named by `mesh`, or nullptr when there is none of that name.
  const MeshData* meshData() const;

  // Where it is drawn: at its object's pose, or for a part kept on its parent (see
  // LodGroup::foldLeafParts) at the part's fixed pose below the object. The same numbers as the
  // part's own object gave.
  Matrix4 worldMatrix() const {
    const Matrix4 object = transform().localToWorldMatrix();
    if (!partPose_) return object;
    return partPose_->chained ? (object * partPose_->first) * partPose_->second : object * partPose_->first;
  }
  // The fixed pose below the object, or nullptr when drawn at the object's own pose. A pose is
  // kept once for the program (KeptPose): every copy of a template's part shares it.
  const PartPose* partPose() const { return partPose_; }
  void setPartPose(const PartPose* kept) { partPose_ = kept; }
  static const PartPose* KeptPose(const PartPose& pose);

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  static const SharedName& BoxMesh() {
    static const SharedName box("box");
    return box;
  }
  friend class RendererRegistry;
  static constexpr uint32_t kNoSlot = 0xffffffffu;
  // The list it is in while enabled and active: its group's (a LodGroup, when grouped_) or the
  // engine's own (the RendererRegistry). One pointer for both: a grouped renderer's registry is
  // its group's. Eight bytes less puts a renderer in a smaller block of the allocator.
  void* place_ = nullptr;
  // The shape last found for a name, kept in a program-wide table: one pointer per renderer
  // instead of the name and the shape (a battle holds hundreds of thousands of renderers).
  mutable const MeshByName* resolved_ = nullptr;
  const PartPose* partPose_ = nullptr;
};

}  // namespace bf
