/*
 * Schedules its own object's destruction from Start; a friend struct exposes the private waittime
 * to the field registration.
 */
#include "screens/destroy_object.h"

#include "platform/assets/registry.h"
#include "platform/core/engine.h"

void DestroyObject::Start() { bf::Destroy(&gameObject(), waittime); }

struct DestroyObjectFields {
  static constexpr auto waittime = &DestroyObject::waittime;
};

BF_COMPONENT(DestroyObject) { t.field("waittime", DestroyObjectFields::waittime); }
