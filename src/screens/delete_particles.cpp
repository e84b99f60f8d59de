/*
 * Schedules the destruction of its own object, lifetime seconds after Start runs.
 */
#include "screens/delete_particles.h"

#include "platform/assets/registry.h"
#include "platform/core/engine.h"

void DeleteParticles::Start() { bf::Destroy(&gameObject(), lifetime); }

BF_COMPONENT(DeleteParticles) { t.field("lifetime", &DeleteParticles::lifetime); }
