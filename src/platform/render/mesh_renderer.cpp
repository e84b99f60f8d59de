#include "platform/render/mesh_renderer.h"

#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/render/mesh_library.h"
#include "platform/render/renderer_registry.h"

namespace bf {

namespace {

// Every name a renderer has looked up, with its shape. Equal names are one kept text, so the
// text's address is the key; the table's nodes never move.
const MeshByName& MeshNamed(const SharedName& name) {
  static auto* found = new std::unordered_map<const std::string*, MeshByName>();
  const std::string* key = &name.str();
  auto it = found->find(key);
  if (it == found->end()) it = found->emplace(key, MeshByName{name, FindMesh(name)}).first;
  return it->second;
}

}  // namespace

const PartPose* MeshRenderer::KeptPose(const PartPose& pose) {
  // Ordered by their bytes: poses that differ in a last bit are kept apart.
  struct ByBytes {
    bool operator()(const PartPose& a, const PartPose& b) const {
      if (a.chained != b.chained) return a.chained < b.chained;
      if (int first = std::memcmp(&a.first, &b.first, sizeof(Matrix4)); first != 0) return first < 0;
      return std::memcmp(&a.second, &b.second, sizeof(Matrix4)) < 0;
    }
  };
  // Never torn down, like the kept names; a set's nodes do not move.
  static auto* kept = new std::set<PartPose, ByBytes>();
  return &*kept->insert(pose).first;
}

const MeshData* MeshRenderer::meshData() const {
  if (!resolved_ || resolved_->name != mesh) resolved_ = &MeshNamed(mesh);
  return resolved_->mesh;
}

void MeshRenderer::OnEnable() { RendererRegistry::Add(*this); }

void MeshRenderer::OnDisable() { RendererRegistry::Remove(*this); }

void MeshRenderer::OnTransformParentChanged() { RendererRegistry::Regroup(*this); }

}  // namespace bf

BF_COMPONENT_NAMED(bf::MeshRenderer, MeshRenderer, "MeshRenderer") {
  t.field("mesh", &bf::MeshRenderer::mesh)
      .field("material", &bf::MeshRenderer::material)
      .field("castShadows", &bf::MeshRenderer::castShadows)
      .field("receiveShadows", &bf::MeshRenderer::receiveShadows)
      .check([](const bf::MeshRenderer& r, bf::LoadContext& ctx, const std::string& path) {
        if (bf::FindMesh(r.mesh)) return;
        std::string names;
        for (const std::string& n : bf::MeshNames()) names += (names.empty() ? "" : ", ") + n;
        ctx.Error(path + "/mesh", "unknown mesh \"" + r.mesh + "\" (expected one of " + names + ")");
      });
}
