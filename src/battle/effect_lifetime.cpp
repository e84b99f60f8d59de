/*
 * Schedules the object's destruction once, at start-up, so a later change to seconds has no
 * effect.
 */
#include "battle/effect_lifetime.h"

#include "platform/assets/registry.h"
#include "platform/core/engine.h"

BF_COMPONENT(EffectLifetime) { t.field("seconds", &EffectLifetime::seconds); }

void EffectLifetime::Start() {
  if (seconds > 0) bf::Destroy(&gameObject(), seconds);
}
