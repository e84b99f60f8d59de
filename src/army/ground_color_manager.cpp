/*
 * Puts a randomly drawn material on the object's mesh renderer when the component starts. Both
 * components hand their own list to one shared helper, and a list left empty is reported as an
 * error at load.
 */
#include "army/ground_color_manager.h"

#include <string>

#include "platform/assets/load_context.h"
#include "platform/assets/registry.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"

namespace {
void ApplyRandomMaterial(bf::Component& owner, const std::vector<bf::Material>& looks) {
  if (looks.empty()) return;
  // The upper bound is exclusive, so three materials give 0, 1 or 2. The draw comes before the
  // renderer lookup and uses up a random number even when there is no renderer.
  const int index = bf::Random::Range(0, static_cast<int>(looks.size()));
  if (auto* renderer = owner.GetComponent<bf::MeshRenderer>())
    renderer->material = looks[static_cast<size_t>(index)];
}
}  // namespace

BF_COMPONENT(GroundColorManager) {
  t.field("materials", &GroundColorManager::materials);
  t.check([](const GroundColorManager& g, bf::LoadContext& ctx, const std::string& path) {
    if (g.materials.empty()) ctx.Error(path + "/materials", "needs at least one material");
  });
}

BF_COMPONENT(Terrain) {
  t.field("terrainColors", &Terrain::terrainColors);
  t.check([](const Terrain& g, bf::LoadContext& ctx, const std::string& path) {
    if (g.terrainColors.empty()) ctx.Error(path + "/terrainColors", "needs at least one material");
  });
}

void GroundColorManager::Start() { ApplyRandomMaterial(*this, materials); }
void Terrain::Start() { ApplyRandomMaterial(*this, terrainColors); }
