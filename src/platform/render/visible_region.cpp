// The region a frame's views can show, for leaving whole groups out of its draw list.
#include <algorithm>
#include <limits>

#include "platform/render/draw_list.h"
#include "platform/render/shadow_fit.h"

namespace bf {
namespace {

// The shadow box drawn is snapped to the texels of the map the renderer has, which may be
// smaller than the light asks for: a sphere this much larger stays inside either box.
constexpr float kShadowSnapMargin = 0.5f;

}  // namespace

VisibleRegion VisibleRegion::Of(const std::vector<ViewSetup>& views, const LightSetup& light) {
  VisibleRegion region;
  for (const ViewSetup& view : views) {
    region.volumes.emplace_back(view.viewProjection());
    region.eyes.push_back(view.eye);
    if (light.shadows) region.volumes.emplace_back(FitShadowProjection(view, light).viewProjection);
  }
  return region;
}

bool VisibleRegion::Holds(const Vector3& center, float radius) const {
  const float reach = radius + kShadowSnapMargin;
  return std::any_of(volumes.begin(), volumes.end(),
                     [&](const Frustum& volume) { return volume.IntersectsSphere(center, reach); });
}

float VisibleRegion::NearestEye(const Vector3& center) const {
  float nearest = std::numeric_limits<float>::infinity();
  for (const Vector3& eye : eyes) nearest = std::min(nearest, glm::distance(center, eye));
  return nearest;
}

}  // namespace bf
