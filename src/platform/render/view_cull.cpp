/*
 * Tests each instance's bounding sphere against a frustum and packs the survivors' matrices into
 * one array per pass, with ranges that point back to their batches. PrepareView runs this for the
 * casters in the shadow box, then for the opaque and transparent batches in the view.
 */
#include "platform/render/view_cull.h"

#include "platform/render/frustum.h"

namespace bf {
namespace {

template <class Batch>
void Cull(const std::vector<Batch>& batches, const Frustum& frustum, VisibleInstances& out) {
  out.Clear();
  for (size_t b = 0; b < batches.size(); ++b) {
    const Batch& batch = batches[b];
    const Vector3 localCenter = batch.mesh->boundsCenter();
    const float localRadius = batch.mesh->boundingRadius();
    const size_t first = out.models.size();
    for (const Matrix4& m : batch.models) {
      Vector3 center;
      float radius = 0;
      BoundingSphere(m, localCenter, localRadius, center, radius);
      if (frustum.IntersectsSphere(center, radius)) out.models.push_back(m);
    }
    // If 3 models are already packed and 2 of this batch survive, its range is {b, 3, 2}.
    if (out.models.size() > first) out.ranges.push_back({b, first, out.models.size() - first});
  }
}

}  // namespace

void PrepareView(DrawList& list, const ViewSetup& view, const LightSetup& light, PreparedView& out) {
  out.shadowed = light.shadows && !list.casters.empty();
  out.casters.Clear();
  if (out.shadowed) {
    out.shadow = FitShadowProjection(view, light);
    Cull(list.casters, Frustum(out.shadow.viewProjection), out.casters);
  }
  const Frustum frustum(view.viewProjection());
  Cull(list.opaque, frustum, out.opaque);
  // Must come before the cull, whose ranges store indexes into the sorted list.
  list.SortTransparent(view.eye);
  Cull(list.transparent, frustum, out.transparent);
}

}  // namespace bf
