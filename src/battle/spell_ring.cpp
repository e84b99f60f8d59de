#include "battle/spell_ring.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

BF_COMPONENT(SpellRing) {
  t.field("radius", &SpellRing::radius, bf::Range::Above(0).AtMost(1000));
  t.field("growSeconds", &SpellRing::growSeconds, bf::Range::Above(0).AtMost(60));
  t.field("lifetime", &SpellRing::lifetime, bf::Range::Above(0).AtMost(60));
  t.field("startAlpha", &SpellRing::startAlpha, bf::Range::AtLeast(0).AtMost(1));
}

void SpellRing::Start() {
  if (auto* renderer = gameObject().GetComponent<bf::MeshRenderer>()) renderer->material.transparent = true;
  Show(0);
}

void SpellRing::Update() {
  age_ += bf::Time::deltaTime();
  Show(age_);
}

void SpellRing::Show(float age) {
  // Eases out: most of the spread happens at once, as a blast's would.
  const float grown = std::min(age / growSeconds, 1.0f);
  const float spread = 0.2f + 0.8f * (1.0f - (1.0f - grown) * (1.0f - grown));
  const bf::Vector3 scale = transform().localScale();
  // The disc mesh is one unit across: twice the radius covers the area.
  transform().setLocalScale(bf::Vector3(2 * radius * spread, scale.y, 2 * radius * spread));
  if (auto* renderer = gameObject().GetComponent<bf::MeshRenderer>())
    renderer->material.color.a = startAlpha * std::clamp(1.0f - age / lifetime, 0.0f, 1.0f);
}
