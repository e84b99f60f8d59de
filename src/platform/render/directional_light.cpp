/*
 * Supplies the scene's sun: a light registers itself when it wakes, and main() picks the first
 * registered one that is enabled and active. The component description at the end names the fields
 * a data file may set and reports values out of range while loading.
 */
#include "platform/render/directional_light.h"

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer_registry.h"

namespace bf {

Vector3 DirectionalLight::direction() const { return glm::normalize(transform().forward()); }

// Lights are kept in the registry in the order they woke, the order a search of the scene
// finds them in, so the first one that lights is the one a search would find first.
DirectionalLight* DirectionalLight::main() {
  // No engine or no registry simply means no light, and callers must cope with nullptr;
  // LightSetup::From answers it with its defaults.
  if (!Engine::exists()) return nullptr;
  const RendererRegistry* registry = RendererRegistry::Find();
  if (!registry) return nullptr;
  for (DirectionalLight* l : registry->lights())
    if (l->enabled() && !l->destroyPending() && !l->gameObject().destroyPending() && l->gameObject().activeInHierarchy())
      return l;
  return nullptr;
}

// Registration does not follow the enabled flag or the object's active state, which is why main()
// tests both on every call.
void DirectionalLight::Awake() { RendererRegistry::Add(*this); }
void DirectionalLight::OnDestroy() { RendererRegistry::Remove(*this); }

}  // namespace bf

BF_COMPONENT_NAMED(bf::DirectionalLight, DirectionalLight, "DirectionalLight") {
  t.field("color", &bf::DirectionalLight::color)
      .field("intensity", &bf::DirectionalLight::intensity)
      .field("ambientSkyColor", &bf::DirectionalLight::ambientSkyColor)
      .field("ambientGroundColor", &bf::DirectionalLight::ambientGroundColor)
      .field("shadows", &bf::DirectionalLight::shadows)
      .field("shadowStrength", &bf::DirectionalLight::shadowStrength)
      .field("shadowDistance", &bf::DirectionalLight::shadowDistance)
      .field("shadowResolution", &bf::DirectionalLight::shadowResolution)
      .check([](const bf::DirectionalLight& l, bf::LoadContext& ctx, const std::string& path) {
        // These checks cover loaded data only; LightSetup::From limits the values again for a
        // light changed in code.
        if (l.shadowResolution < 256 || l.shadowResolution > 8192)
          ctx.Error(path + "/shadowResolution", "must be between 256 and 8192");
        if (l.shadowDistance <= 0) ctx.Error(path + "/shadowDistance", "must be greater than 0");
        if (l.shadowStrength < 0 || l.shadowStrength > 1) ctx.Error(path + "/shadowStrength", "must be between 0 and 1");
      });
}
