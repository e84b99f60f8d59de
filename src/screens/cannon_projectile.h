#pragma once
// A test helper: a shot that waits four seconds, then fires itself forward once.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/particle_system.h"

class CannonProjectile : public bf::Component {
 public:
  float fireSpeed = 400;                      // force along the object's forward axis
  bf::Handle<bf::ParticleSystem> fireParticle;

  void Start() override;

 private:
  bf::Routine FireAfterDelay();
};
