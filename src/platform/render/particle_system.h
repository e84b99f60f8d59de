#pragma once
// Sprays of soft round particles: explosions, spell flashes, dust. A burst goes off when the
// system starts playing; a steady rate emits for `duration` seconds (for ever when looping).
// Particles fly from the object's position along its forward axis, within a cone of
// `shapeAngle` degrees (180: every direction), fall with gravity, and fade from the start colour
// and size to the end ones over their life. They live in world space.
//
// The simulation runs in the component's per-frame call on game time, whether or not anything is
// drawn, so isPlaying() answers the same in a headless run; a time scale of 0 freezes it.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class RendererRegistry;

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float sizeScale = 1;  // this particle's share of the size variation
  // What it looks like now (set each step).
  float size = 0;
  Color color;
};

class ParticleSystem : public Component {
 public:
  float duration = 1.0f;      // seconds of emission per play (per loop when looping)
  bool looping = false;
  bool playOnAwake = true;    // plays whenever the object becomes active
  int burstCount = 0;         // particles emitted at once at the start of each play or loop
  float rateOverTime = 0;     // particles per second while emitting
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSize = 0.5f;
  float endSize = 0.0f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float variation = 0.25f;    // ± share by which lifetime, speed and size vary between particles
  float gravityModifier = 0;  // 1: falls like a stone
  float shapeAngle = 25.0f;
  float shapeRadius = 0;      // particles start this far out along their direction
  bool additive = false;      // light-like glow (fire, magic) instead of see-through smoke
  int maxParticles = 1000;
  int randomSeed = 0;         // 0: a seed of its own, the same from run to run
  bool destroyWhenDone = false;  // removes its object once a play has ended and its last particle died

  void Play();
  // Stops emitting; the particles in flight live out their lives unless cleared.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);

  // Playing from Play() until Stop(), or until a non-looping play has emitted and its last
  // particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Playing, or particles still in flight.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the simulation by dt seconds (the per-frame call does this with game time).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class RendererRegistry;
  float NextUnit();  // [0, 1)
  float Varied(float value);
  void EmitOne();
  void Finish();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstPending_ = false;
  float playTime_ = 0;
  float emissionDebt_ = 0;
  uint64_t random_ = 0;
  bool seeded_ = false;
  RendererRegistry* registry_ = nullptr;  // the engine's list this is in, while enabled and active
  size_t registrySlot_ = static_cast<size_t>(-1);  // place in it
};

}  // namespace bf
