/*
 * Advances a set of particles by time steps and starts, ends and refills them. Play() only marks a
 * burst as pending; the next step with time in it throws the burst out, ages and moves what is in
 * flight, and then emits what the rate is due, so those newest particles first move one step
 * later. All chance comes from one generator per component, so the number and order of draws
 * decide how a seed looks. A play that has run out goes through Finish(), which may destroy the
 * object.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/render/renderer_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace bf {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kFullTurn = 2.0f * 3.14159265358979f;

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

void ParticleSystem::OnEnable() {
  RendererRegistry::Add(*this);
  if (playOnAwake) Play();
}

// Sets the flags directly instead of calling Stop(), so Finish() does not run and merely switching
// the object off never triggers destroyWhenDone.
void ParticleSystem::OnDisable() {
  RendererRegistry::Remove(*this);
  Clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
  // A second call during emission changes nothing. Once emission has ended a new play starts, and
  // particles still in flight from the old one stay.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  playTime_ = 0;
  emissionDebt_ = 0;
  // The burst waits for the first step so that it leaves from where the object is by then, with
  // the count set by then (a template is often placed, and code sets the fields, only after the
  // component was made and started playing).
  burstPending_ = true;
}

void ParticleSystem::Stop(bool clear) {
  const bool wasPlaying = playing_;
  playing_ = emitting_ = false;
  burstPending_ = false;
  if (clear) Clear();
  // With nothing in flight no later step would notice the end, so it is handled here; otherwise
  // Simulate() finishes when the last particle dies.
  if (wasPlaying && particles_.empty()) Finish();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextUnit() {
  if (!seeded_) {
    // Effects must not draw from the game's random source: a change to a puff of dust would
    // otherwise change how a battle goes. Seeded on first use, so a seed set in code counts.
    seeded_ = true;
    // The mixing gives neighbouring seeds such as 1 and 2 quite different starting states.
    random_ = SplitMix(randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : instanceId());
    // A xorshift state of 0 stays 0 for ever, and every draw would then be 0.
    if (random_ == 0) random_ = 1;
  }
  // xorshift64*: small, fast and the same on every machine.
  random_ ^= random_ >> 12;
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  const uint64_t bits = random_ * 0x2545F4914F6CDD1Dull;
  // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is
  // 16777215/16777216 and rounding can never give 1.
  return static_cast<float>(bits >> 40) / 16777216.0f;
}

float ParticleSystem::Varied(float value) {
  const float v = std::clamp(variation, 0.0f, 1.0f);
  // With variation 0.25 a value of 4 lands between 3 and 5. A number is drawn even when variation
  // is 0, so changing it does not shift the later draws.
  return value * (1.0f + v * (2.0f * NextUnit() - 1.0f));
}

// Takes five draws per particle, each in its own statement to fix their order; at the particle
// limit it returns before drawing any.
void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  const float halfAngle = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
  // Even steps in the cosine spread directions evenly over the cone's cap, where even steps in the
  // angle would crowd the axis. At 180 degrees the cosine runs from 1 to -1, the full sphere.
  const float cosTheta = 1.0f - NextUnit() * (1.0f - std::cos(halfAngle));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = kFullTurn * NextUnit();
  const Vector3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  const Vector3 direction = transform().rotation() * local;

  Particle p;
  p.position = transform().position() + direction * shapeRadius;
  p.velocity = direction * Varied(startSpeed);
  // The floor keeps the division by lifetime in Simulate() away from zero.
  p.lifetime = std::max(0.01f, Varied(startLifetime));
  p.sizeScale = Varied(1.0f);
  p.size = startSize * p.sizeScale;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // A stopped effect still removes itself once what it threw out has died.
  const bool stoppedWithParticles = !playing_ && !particles_.empty();
  if (burstPending_) {
    burstPending_ = false;
    Emit(std::max(0, burstCount));
  }

  const Vector3 gravity(0, -kGravity * gravityModifier, 0);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, because the one moved here has not been
      // stepped yet. The order of particles is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // Below 1, as particles at their lifetime are already gone. Size and colour are worked out
    // from the current fields, so changing those also alters particles in flight.
    const float t = p.age / p.lifetime;
    p.size = (startSize + (endSize - startSize) * t) * p.sizeScale;
    p.color = Lerp(startColor, endColor, t);
    ++i;
  }

  if (!playing_) {
    if (stoppedWithParticles && particles_.empty()) Finish();
    return;
  }
  if (emitting_) {
    // A play that does not loop emits only for the time left: at 0.9 of 1 second, a step of 0.25
    // counts as 0.1.
    const float emitTime = looping ? dt : std::max(0.0f, std::min(dt, duration - playTime_));
    emissionDebt_ += std::max(0.0f, rateOverTime) * emitTime;
    // The fraction is carried over. At 10 per second and steps of 0.016 the debt grows by 0.16, so
    // the seventh step emits one particle and keeps 0.12.
    const int whole = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(whole);
    Emit(whole);
    playTime_ += dt;
    if (playTime_ >= duration) {
      if (looping) {
        // Keeps the overshoot, so 1.25 seconds into a 1 second loop becomes 0.25. A step longer
        // than several loops still gives a single burst.
        playTime_ = std::fmod(playTime_, std::max(duration, 1e-3f));
        if (burstCount > 0) Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
  playing_ = false;
  if (destroyWhenDone) Destroy(&gameObject());
}

}  // namespace bf

BF_COMPONENT_NAMED(bf::ParticleSystem, ParticleSystem, "ParticleSystem") {
  t.field("duration", &bf::ParticleSystem::duration)
      .field("looping", &bf::ParticleSystem::looping)
      .field("playOnAwake", &bf::ParticleSystem::playOnAwake)
      .field("burstCount", &bf::ParticleSystem::burstCount)
      .field("rateOverTime", &bf::ParticleSystem::rateOverTime)
      .field("startLifetime", &bf::ParticleSystem::startLifetime)
      .field("startSpeed", &bf::ParticleSystem::startSpeed)
      .field("startSize", &bf::ParticleSystem::startSize)
      .field("endSize", &bf::ParticleSystem::endSize)
      .field("startColor", &bf::ParticleSystem::startColor)
      .field("endColor", &bf::ParticleSystem::endColor)
      .field("variation", &bf::ParticleSystem::variation)
      .field("gravityModifier", &bf::ParticleSystem::gravityModifier)
      .field("shapeAngle", &bf::ParticleSystem::shapeAngle)
      .field("shapeRadius", &bf::ParticleSystem::shapeRadius)
      .field("additive", &bf::ParticleSystem::additive)
      .field("maxParticles", &bf::ParticleSystem::maxParticles)
      .field("randomSeed", &bf::ParticleSystem::randomSeed)
      .field("destroyWhenDone", &bf::ParticleSystem::destroyWhenDone)
      .check([](const bf::ParticleSystem& p, bf::LoadContext& ctx, const std::string& path) {
        // These checks see loaded templates only; code can set the fields directly, so the
        // simulation clamps several of them itself.
        if (p.duration <= 0) ctx.Error(path + "/duration", "must be greater than 0");
        if (p.startLifetime <= 0) ctx.Error(path + "/startLifetime", "must be greater than 0");
        if (p.burstCount < 0) ctx.Error(path + "/burstCount", "must not be negative");
        if (p.rateOverTime < 0) ctx.Error(path + "/rateOverTime", "must not be negative");
        if (p.maxParticles < 0) ctx.Error(path + "/maxParticles", "must not be negative");
        if (p.variation < 0 || p.variation > 1) ctx.Error(path + "/variation", "must be between 0 and 1");
      });
}
