#pragma once
// Where the sun's shadow map looks: an orthographic box around the part of the view within the
// shadow distance, reaching back towards the light so that tall casters outside the view still
// throw their shadows into it.
#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/view_setup.h"

namespace bf {

struct ShadowFit {
  Matrix4 viewProjection{1.0f};
  float texelDepth = 0;  // one texel's width, in the depth units of the map
};

ShadowFit FitShadowProjection(const ViewSetup& view, const LightSetup& light);

}  // namespace bf
