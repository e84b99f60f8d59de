#pragma once
// The sun: parallel light shining along its object's forward axis, the ambient light of the
// scene, and the shadow map. The first enabled one in the scene lights it; a scene without one
// gets a soft light from above and no shadows.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class RendererRegistry;

class DirectionalLight : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 0.85f;
  // Hemisphere ambient: faces turned up get the sky colour, faces turned down the ground colour.
  Color ambientSkyColor{0.50f, 0.54f, 0.62f, 1};
  Color ambientGroundColor{0.36f, 0.33f, 0.30f, 1};
  bool shadows = true;
  float shadowStrength = 0.7f;  // 0: no darkening, 1: shadowed faces get ambient light only
  float shadowDistance = 60.0f;  // shadows are drawn this far from the camera
  int shadowResolution = 2048;  // texels along each side of the shadow map

  // Unit vector the light travels along.
  Vector3 direction() const;
  // The active light of the current engine, or nullptr.
  static DirectionalLight* main();

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class RendererRegistry;
  RendererRegistry* registry_ = nullptr;
};

}  // namespace bf
