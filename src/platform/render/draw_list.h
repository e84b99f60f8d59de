#pragma once
// What one view draws, gathered from the scene: mesh instances grouped into batches of the same
// mesh and material (one draw call each, however many units share them), the shadow casters
// grouped by mesh, the particle systems, and the light.
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/render/frustum.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"
#include "platform/render/view_setup.h"

namespace bf {

class MeshRenderer;
class ParticleSystem;
class DirectionalLight;

struct MeshBatch {
  const MeshData* mesh = nullptr;
  Material material;
  bool receiveShadows = true;
  std::vector<Matrix4> models;
};

struct ShadowCasterBatch {
  const MeshData* mesh = nullptr;
  std::vector<Matrix4> models;
};

struct LightSetup {
  Vector3 direction{0.3f, -1.0f, 0.2f};  // unit vector the light travels along
  Color color{1, 1, 1, 1};
  float intensity = 0.6f;
  Color ambientSky{0.50f, 0.54f, 0.62f, 1};
  Color ambientGround{0.36f, 0.33f, 0.30f, 1};
  bool shadows = false;
  float shadowStrength = 0.7f;
  float shadowDistance = 60.0f;
  int shadowResolution = 2048;

  // The light's settings, or a soft light from above without shadows when there is none.
  static LightSetup From(const DirectionalLight* light);
};

// What a frame's views can show: each view's volume and, when the sun casts shadows, the box its
// shadow map covers (a caster outside the view may throw its shadow into it), and the eyes.
struct VisibleRegion {
  std::vector<Frustum> volumes;
  std::vector<Vector3> eyes;

  // The region of these views under this light (visible_region.cpp).
  static VisibleRegion Of(const std::vector<ViewSetup>& views, const LightSetup& light);
  bool Holds(const Vector3& center, float radius) const;
  // Distance from the sphere's centre to the nearest eye.
  float NearestEye(const Vector3& center) const;
};

class DrawList {
 public:
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> transparent;
  std::vector<ShadowCasterBatch> casters;
  std::vector<const ParticleSystem*> particles;

  void Clear();
  // Every active renderer and particle system of the running engine.
  void CollectScene();
  // The same, leaving out the LodGroups that lie outside the region, and the small parts of
  // those beyond their far distance from every eye.
  void CollectScene(const VisibleRegion& region);
  // The renderers of one object and its active children, even when the object is not part of
  // a running scene (a template built for a portrait).
  void CollectObject(const GameObject& root);
  void Add(const MeshRenderer& renderer, const Matrix4& model);
  // Back-to-front order for the see-through batches, seen from eye.
  void SortTransparent(const Vector3& eye);

  // World-space box around every mesh instance; false when there is none.
  bool Bounds(Vector3& min, Vector3& max) const;

 private:
  struct Slot {
    bool transparent;
    size_t index;
  };
  std::unordered_multimap<size_t, Slot> lookup_;  // hash of the batch key → batch, checked for equality
  std::unordered_map<const MeshData*, size_t> casterLookup_;

  void CollectScene(const VisibleRegion* region);
};

}  // namespace bf
