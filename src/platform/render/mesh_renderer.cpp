#include "platform/render/mesh_renderer.h"

#include "platform/render/mesh_library.h"
#include "platform/render/renderer_registry.h"

namespace bf {

const MeshData* MeshRenderer::meshData() const {
  if (!resolvedOnce_ || resolvedName_ != mesh) {
    resolvedOnce_ = true;
    resolvedName_ = mesh;
    resolved_ = FindMesh(mesh);
  }
  return resolved_;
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
