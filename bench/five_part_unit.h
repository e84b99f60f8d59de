#pragma once
// The stand-in soldier of the drawing benchmarks: body, head, helmet, sword and shield, five mesh
// renderers under one object, in a team colour.
#include <array>

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace bench {

struct FivePartUnit {
  bf::GameObject* root = nullptr;
  std::array<bf::Transform*, 5> parts{};  // body, head, helmet, sword, shield
};

inline FivePartUnit AddFivePartUnit(const bf::Vector3& position, const bf::Color& team) {
  struct Part {
    const char* mesh;
    bf::Vector3 offset, scale;
    bf::Color color;
  };
  const Part parts[] = {{"capsule", {0, 0.75f, 0}, {0.6f, 0.45f, 0.45f}, team},
                        {"sphere", {0, 1.45f, 0}, {0.42f, 0.42f, 0.42f}, {0.95f, 0.8f, 0.65f, 1}},
                        {"cone", {0, 1.75f, 0}, {0.45f, 0.3f, 0.45f}, team},
                        {"box", {0.38f, 0.9f, 0.35f}, {0.07f, 0.07f, 0.9f}, {0.75f, 0.75f, 0.8f, 1}},
                        {"cylinder", {-0.36f, 0.85f, 0.1f}, {0.45f, 0.05f, 0.45f}, {0.5f, 0.35f, 0.2f, 1}}};
  FivePartUnit unit;
  unit.root = bf::CreateGameObject("Unit");
  unit.root->transform().setPosition(position);
  for (size_t i = 0; i < unit.parts.size(); ++i) {
    const Part& p = parts[i];
    bf::GameObject* o = bf::CreateGameObject(p.mesh, &unit.root->transform());
    o->transform().setLocalPosition(p.offset);
    o->transform().setLocalScale(p.scale);
    auto* r = o->AddComponent<bf::MeshRenderer>();
    r->mesh = p.mesh;
    r->material.color = p.color;
    unit.parts[i] = &o->transform();
  }
  return unit;
}

}  // namespace bench
