/*
 * Adds the group to RendererRegistry while it is enabled, supplies its world sphere, and registers
 * its data fields with the checks run on them.
 */
#include "platform/render/lod_group.h"

#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/render/frustum.h"
#include "platform/render/renderer_registry.h"

namespace bf {

// Worked out afresh from the current transform on each call, so it follows movement without a
// cache to invalidate.
void LodGroup::WorldSphere(Vector3& worldCenter, float& worldRadius) const {
  BoundingSphere(transform().localToWorldMatrix(), center, radius, worldCenter, worldRadius);
}

void LodGroup::OnEnable() { RendererRegistry::Add(*this); }

void LodGroup::OnDisable() { RendererRegistry::Remove(*this); }

}  // namespace bf

BF_COMPONENT_NAMED(bf::LodGroup, LodGroup, "LodGroup") {
  t.field("center", &bf::LodGroup::center)
      .field("radius", &bf::LodGroup::radius)
      .field("farDistance", &bf::LodGroup::farDistance)
      .field("farMinPartSize", &bf::LodGroup::farMinPartSize)
      .field("foldLeafParts", &bf::LodGroup::foldLeafParts)
      .check([](const bf::LodGroup& g, bf::LoadContext& ctx, const std::string& path) {
        // Writing the tests as !(x > 0) also catches NaN, for which such comparisons are false;
        // isfinite then rejects infinity. The radius must be above 0, while the two fields below
        // may be 0.
        if (!(g.radius > 0) || !std::isfinite(g.radius)) ctx.Error(path + "/radius", "must be a length greater than 0");
        if (!(g.farDistance >= 0) || !std::isfinite(g.farDistance))
          ctx.Error(path + "/farDistance", "must be 0 (always whole) or a distance in metres");
        if (!(g.farMinPartSize >= 0) || !std::isfinite(g.farMinPartSize))
          ctx.Error(path + "/farMinPartSize", "must be a size in metres, 0 or more");
        if (!std::isfinite(g.center.x) || !std::isfinite(g.center.y) || !std::isfinite(g.center.z))
          ctx.Error(path + "/center", "must be a finite point");
      });
}
