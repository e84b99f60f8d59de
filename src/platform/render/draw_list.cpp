/*
 * Gathers what a view draws into batches that share mesh, material and shadow reception. Scene
 * collection walks the renderer registry and object collection walks a transform tree, but both
 * end in Add, which files each instance under its batch and, if it casts, under a caster batch for
 * its mesh. The lookup tables hold indices into the batch vectors, so vectors and tables must
 * change together. Collecting appends: call Clear before gathering a new frame, and
 * SortTransparent once everything has been added.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <functional>

#include "platform/core/engine.h"
#include "platform/render/directional_light.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer_registry.h"

namespace bf {
namespace {

void HashIn(size_t& seed, size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

// Only narrows the search: Add still compares the real keys, so a collision costs time but cannot
// merge different batches.
size_t BatchHash(const MeshData* mesh, const Material& m, bool receiveShadows) {
  size_t h = std::hash<const void*>{}(mesh);
  for (float f : {m.color.r, m.color.g, m.color.b, m.color.a, m.tiling.x, m.tiling.y}) HashIn(h, std::hash<float>{}(f));
  HashIn(h, std::hash<std::string>{}(m.texture));
  HashIn(h, (m.transparent ? 1u : 0u) | (m.unlit ? 2u : 0u) | (receiveShadows ? 4u : 0u));
  return h;
}

// How wide a part looks whichever way it turns: the middle one of its three world extents.
float MiddleExtent(const Matrix4& model, const MeshData& mesh) {
  const Vector3 size = mesh.boundsMax - mesh.boundsMin;
  // The lengths of the model's first three columns are its scale along each mesh axis. Extents of
  // 0.1, 0.5 and 3 give 0.5, so a long thin part is not kept for its length alone.
  float e[3] = {glm::length(Vector3(model[0])) * size.x, glm::length(Vector3(model[1])) * size.y,
                glm::length(Vector3(model[2])) * size.z};
  std::sort(e, e + 3);
  return e[1];
}

// Reads each object's own active flag rather than the state of its ancestors, so a root below an
// inactive parent is still collected. An inactive child ends the walk for its whole subtree.
void CollectTree(DrawList& list, const GameObject& object) {
  if (!object.activeSelf()) return;
  for (const auto& c : object.components()) {
    if (c->destroyPending() || !c->enabled()) continue;
    if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) list.Add(*r, r->worldMatrix());
  }
  for (const Transform* child : object.transform().children()) CollectTree(list, child->gameObject());
}

}  // namespace

LightSetup LightSetup::From(const DirectionalLight* light) {
  LightSetup s;
  // Without a light the member defaults stand, which have shadows switched off.
  if (!light) return s;
  s.direction = light->direction();
  s.color = light->color;
  s.intensity = light->intensity;
  s.ambientSky = light->ambientSkyColor;
  s.ambientGround = light->ambientGroundColor;
  s.shadows = light->shadows;
  // Limits the values so the shadow code gets usable ones: a strength of 1.5 becomes 1, a distance
  // of 0 becomes 1 and a resolution of 100 becomes 256.
  s.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  s.shadowDistance = std::max(1.0f, light->shadowDistance);
  s.shadowResolution = std::clamp(light->shadowResolution, 256, 8192);
  return s;
}

void DrawList::Clear() {
  opaque.clear();
  transparent.clear();
  casters.clear();
  particles.clear();
  lookup_.clear();
  casterLookup_.clear();
}

void DrawList::CollectScene() { CollectScene(nullptr); }

void DrawList::CollectScene(const VisibleRegion& region) { CollectScene(&region); }

void DrawList::CollectScene(const VisibleRegion* region) {
  const RendererRegistry* registry = RendererRegistry::Find();
  if (!registry) return;
  // These renderers are added whatever the region is; only the groups below are tested against it.
  for (MeshRenderer* r : registry->meshRenderers())
    if (!r->destroyPending()) Add(*r, r->worldMatrix());
  for (const LodGroup* group : registry->lodGroups()) {
    if (group->renderers().empty() || group->destroyPending()) continue;
    bool far = false;
    // With no region there is no eye to measure from, so far stays false and the group is added
    // whole.
    if (region) {
      Vector3 center;
      float radius = 0;
      group->WorldSphere(center, radius);
      if (!region->Holds(center, radius)) continue;
      // A farDistance of 0 or less turns the thinning off. With 40 and the nearest eye 55 away,
      // the group counts as far and loses its parts smaller than farMinPartSize. The nearest eye
      // decides, so a group close to one view keeps its detail for all of them.
      far = group->farDistance > 0 && region->NearestEye(center) > group->farDistance;
    }
    for (const MeshRenderer* r : group->renderers()) {
      if (r->destroyPending()) continue;
      const Matrix4 model = r->worldMatrix();
      if (far) {
        const MeshData* mesh = r->meshData();
        if (!mesh || MiddleExtent(model, *mesh) < group->farMinPartSize) continue;
      }
      Add(*r, model);
    }
  }
  for (ParticleSystem* p : registry->particleSystems())
    if (!p->destroyPending() && p->particleCount() > 0) particles.push_back(p);
}

void DrawList::CollectObject(const GameObject& root) { CollectTree(*this, root); }

void DrawList::Add(const MeshRenderer& renderer, const Matrix4& model) {
  const MeshData* mesh = renderer.meshData();
  if (!mesh) return;
  const Material& material = renderer.material;
  // An alpha below 1 makes a surface see-through even when the material's flag is not set.
  const bool seeThrough = material.transparent || material.color.a < 1.0f;
  const size_t hash = BatchHash(mesh, material, renderer.receiveShadows);
  MeshBatch* batch = nullptr;
  auto [first, last] = lookup_.equal_range(hash);
  for (auto it = first; it != last && !batch; ++it) {
    // Slots store an index, not a pointer, because the vectors may move their batches as they
    // grow.
    MeshBatch& candidate = it->second.transparent ? transparent[it->second.index] : opaque[it->second.index];
    if (candidate.mesh == mesh && candidate.material == material && candidate.receiveShadows == renderer.receiveShadows)
      batch = &candidate;
  }
  if (!batch) {
    std::vector<MeshBatch>& group = seeThrough ? transparent : opaque;
    // The slot must be recorded before the push, while size() is still the index the new batch
    // will get.
    lookup_.emplace(hash, Slot{seeThrough, group.size()});
    group.push_back({mesh, material, renderer.receiveShadows, {}});
    batch = &group.back();
  }
  batch->models.push_back(model);

  // See-through surfaces let the light pass.
  if (!renderer.castShadows || seeThrough) return;
  // Casters are keyed by mesh alone, so units of one mesh in different colours share a single
  // caster batch.
  auto caster = casterLookup_.find(mesh);
  if (caster == casterLookup_.end()) {
    caster = casterLookup_.emplace(mesh, casters.size()).first;
    casters.push_back({mesh, {}});
  }
  casters[caster->second].models.push_back(model);
}

void DrawList::SortTransparent(const Vector3& eye) {
  // Column 3 of the matrix is the instance's origin, and that point stands for the whole instance.
  auto distance = [&eye](const Matrix4& m) { return glm::length(Vector3(m[3]) - eye); };
  std::vector<float> farthest(transparent.size(), 0.0f);
  for (size_t i = 0; i < transparent.size(); ++i) {
    auto& models = transparent[i].models;
    std::sort(models.begin(), models.end(),
              [&](const Matrix4& a, const Matrix4& b) { return distance(a) > distance(b); });
    // After the sort the front model is the farthest. Batches stay whole and are ordered by it:
    // one with instances at 30 and 5 comes before one whose farthest is at 20.
    if (!models.empty()) farthest[i] = distance(models.front());
  }
  std::vector<size_t> order(transparent.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return farthest[a] > farthest[b]; });
  std::vector<MeshBatch> sorted;
  sorted.reserve(transparent.size());
  for (size_t i : order) sorted.push_back(std::move(transparent[i]));
  transparent = std::move(sorted);
  // Slots into the transparent list no longer hold; nothing is added after sorting.
  lookup_.clear();
}

bool DrawList::Bounds(Vector3& min, Vector3& max) const {
  bool any = false;
  auto grow = [&](const MeshBatch& b) {
    for (const Matrix4& m : b.models)
      for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner pick min or max per axis: corner 5 takes max x, min y and max
        // z. All eight are needed because a rotated box can reach its extreme at any of them.
        const Vector3 local((corner & 1) ? b.mesh->boundsMax.x : b.mesh->boundsMin.x,
                            (corner & 2) ? b.mesh->boundsMax.y : b.mesh->boundsMin.y,
                            (corner & 4) ? b.mesh->boundsMax.z : b.mesh->boundsMin.z);
        const Vector3 world = Vector3(m * Vector4(local, 1.0f));
        // The first corner replaces whatever the caller passed in; with no instances, min and max
        // stay untouched.
        min = any ? glm::min(min, world) : world;
        max = any ? glm::max(max, world) : world;
        any = true;
      }
  };
  for (const auto& b : opaque) grow(b);
  for (const auto& b : transparent) grow(b);
  return any;
}

}  // namespace bf
