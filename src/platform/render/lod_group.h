#pragma once
// A model drawn as one piece: the mesh renderers below its object (down to any group of their
// own) are left out of a view together when one sphere around the model is outside it and
// outside the sun's shadow box, and beyond farDistance from the eye only the model's larger
// parts are drawn (a part's size is its middle extent in the world: a blade or a bow string is
// thin, however long). Twenty thousand units then cost a draw list twenty thousand sphere tests
// instead of a quarter of a million part matrices, and a far unit a handful of instances.
//
//   {"type": "LodGroup", "center": [0, 1.1, 0], "radius": 2.2, "farDistance": 70, "foldLeafParts": true}
//
// The sphere must hold every part in every pose: a part outside it may vanish at a screen edge.
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class MeshRenderer;
class RendererRegistry;

class LodGroup : public Component {
 public:
  Vector3 center{0, 1, 0};  // of the sphere, in the object's own space
  float radius = 1.5f;      // metres before the object's scale
  // Beyond this distance from the eye only parts at least farMinPartSize metres across are
  // drawn; 0 draws the model whole at any distance.
  float farDistance = 0;
  float farMinPartSize = 0.25f;
  // Whether a template's parts that only draw are kept on their parents. A part below the
  // group's object (not directly under it) qualifies when it has no children and only enabled
  // mesh renderers, is active, untagged and on its parent's layer, and no animation moves it and
  // no field names it. Its renderers then sit on the parent and draw at the part's fixed pose
  // below it, as the part did, and the part is no object of its own. The leaves go first; then
  // a part their going left with nothing but drawings goes the same way (two levels at most). A
  // unit of twenty-odd parts is then about eight objects: a battle of twenty thousand units holds
  // a quarter of a million fewer. Such a part cannot be found by name; give it a component, a
  // child or a tag to keep it an object.
  bool foldLeafParts = false;

  // The sphere in the world, under the object's transform now.
  void WorldSphere(Vector3& worldCenter, float& worldRadius) const;
  // The renderers drawn with the group, while it is enabled on an active object.
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RendererRegistry;
  RendererRegistry* registry_ = nullptr;
  size_t registrySlot_ = static_cast<size_t>(-1);
  std::vector<MeshRenderer*> renderers_;
};

}  // namespace bf
