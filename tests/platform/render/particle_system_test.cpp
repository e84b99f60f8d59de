/*
 * Steps an engine through fixed 1/60 s frames and checks how many particles are alive, where they
 * are, and when a ParticleSystem counts as playing. The engine exists before any object is
 * created, and the system's fields are set before it starts to emit, so each count follows from
 * burst size, rate, duration and lifetime. The last test runs on the render fixture instead: it
 * checks pixels and draw statistics, and is skipped where no OpenGL ES context can be made.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "render_fixture.h"

namespace bf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to the nearest whole number of frames. The 0.5 keeps a quotient just under an integer
// from losing a frame: 0.3 s gives 18 steps even if the division yields 17.9999.
void RunFor(Engine& engine, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Step(kFrame);
}

// The object is inactive while the component is added and set up, so playOnAwake acts at the final
// SetActive(true) with these values and not with the defaults.
ParticleSystem* Explosion(bool playOnAwake = true) {
  GameObject* o = CreateGameObject("Explosion");
  o->transform().setPosition({2, 1, 3});
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->burstCount = 40;
  p->startLifetime = 0.5f;
  p->variation = 0.2f;
  p->duration = 0.1f;
  p->playOnAwake = playOnAwake;
  o->SetActive(true);
  return p;
}

TEST(ParticleSystem, ABurstSpawnsOnTheFirstFrameAndDiesOut) {
  Engine engine;
  ParticleSystem* p = Explosion();
  EXPECT_TRUE(p->isPlaying());
  engine.Step(kFrame);
  EXPECT_EQ(p->particleCount(), 40);
  for (const Particle& particle : p->particles()) EXPECT_LT(glm::length(particle.position - Vector3(2, 1, 3)), 0.2f);
  RunFor(engine, 0.3f);
  EXPECT_GT(p->particleCount(), 0) << "particles died before their shortest lifetime";
  // By now 1 + 18 + 24 = 43 frames have run, about 0.72 s, which is past the 0.5 s lifetime even
  // when it is stretched by 20%.
  RunFor(engine, 0.4f);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleSystem, DestroysItsObjectWhenDoneOnlyIfAsked) {
  for (bool destroy : {false, true}) {
    Engine engine;
    ParticleSystem* p = Explosion();
    p->destroyWhenDone = destroy;
    // The handle is taken before the run because p may dangle afterwards; the handle tests false
    // once the object is gone.
    Handle<GameObject> object(&p->gameObject());
    RunFor(engine, 1.0f);
    EXPECT_EQ(static_cast<bool>(object), !destroy) << (destroy ? "asked to go" : "asked to stay");
  }
}

TEST(ParticleSystem, ContinuousEmissionFollowsTheRateUntilStopped) {
  Engine engine;
  GameObject* o = CreateGameObject("Dust");
  auto* p = o->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->looping = true;
  p->rateOverTime = 60;
  // A lifetime of 10 s outlasts the whole run, so no particle dies and the count equals the number
  // emitted: 60 per second for 1 s.
  p->startLifetime = 10;
  p->variation = 0;
  p->Play();
  RunFor(engine, 1.0f);
  EXPECT_NEAR(p->particleCount(), 60, 2);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  const int inFlight = p->particleCount();
  RunFor(engine, 0.5f);
  EXPECT_EQ(p->particleCount(), inFlight) << "a stopped system kept emitting, or dropped particles in flight";
  p->Stop(true);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystem, AOneShotEmitsForItsDurationOnly) {
  Engine engine;
  auto* p = CreateGameObject("Puff")->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->rateOverTime = 100;
  p->duration = 0.5f;
  p->startLifetime = 5;
  p->Play();
  RunFor(engine, 2.0f);
  // 100 per second for 0.5 s makes 50, although the run goes on for 2 s.
  EXPECT_NEAR(p->particleCount(), 50, 2);
  EXPECT_TRUE(p->isPlaying()) << "still playing while its particles fly";
  EXPECT_FALSE(p->isEmitting());
}

TEST(ParticleSystem, GravityPullsParticlesDownAndColourFadesOverLife) {
  Engine engine;
  GameObject* o = CreateGameObject("Sparks");
  o->transform().LookAt({0, 0, 1});
  auto* p = o->AddComponent<ParticleSystem>();
  p->burstCount = 10;
  p->startSpeed = 0;
  p->gravityModifier = 1;
  p->startLifetime = 2;
  p->variation = 0;
  p->startColor = {1, 0.5f, 0, 1};
  p->endColor = {1, 0.5f, 0, 0};
  engine.Step(kFrame);
  RunFor(engine, 1.0f);
  ASSERT_EQ(p->particleCount(), 10);
  for (const Particle& particle : p->particles()) {
    // A fall from rest for 1 s covers 0.5 * 9.81 = 4.9 units. The tolerance leaves room for the
    // extra first frame and for stepwise integration.
    EXPECT_NEAR(particle.position.y, -0.5f * 9.81f * 1.0f, 0.3f);
    EXPECT_NEAR(particle.color.a, 0.5f, 0.03f);
  }
}

TEST(ParticleSystem, TimeScaleZeroFreezesTheEffect) {
  Engine engine;
  ParticleSystem* p = Explosion();
  engine.Step(kFrame);
  engine.setTimeScale(0);
  RunFor(engine, 2.0f);
  EXPECT_EQ(p->particleCount(), 40);
  engine.setTimeScale(1);
  RunFor(engine, 1.0f);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameSpray) {
  std::vector<Vector3> first;
  for (int run = 0; run < 2; ++run) {
    Engine engine;
    // Does not play on awake, so the seed is in place before the first particle is drawn from it.
    ParticleSystem* p = Explosion(false);
    p->randomSeed = 1234;
    p->Play();
    engine.Step(kFrame);
    std::vector<Vector3> positions;
    for (const Particle& particle : p->particles()) positions.push_back(particle.position);
    if (run == 0)
      first = positions;
    else
      EXPECT_EQ(positions, first);
  }
}

class ParticleDrawing : public testing::RenderTest {};

TEST_F(ParticleDrawing, ABurstIsDrawnInOneCallAndLightsUpTheScreen) {
  AddCamera({0, 0, -6}, {0, 0, 0}, {0, 0, 0, 1});
  GameObject* o = CreateGameObject("Flash");
  auto* p = o->AddComponent<ParticleSystem>();
  p->burstCount = 200;
  p->shapeAngle = 180;
  p->startSpeed = 1;
  p->startSize = 0.6f;
  p->startColor = {1, 0.8f, 0.2f, 1};
  p->additive = true;
  engine().Step(kFrame);
  const RgbaImage frame = Frame();
  EXPECT_EQ(renderer().stats().particles, 200);
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  const Color centre = testing::MeanAround(frame, 160, 120);
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 120);
  // Samples pixels 2 to 4 near the lower left corner, which must stay black as the camera's
  // background is.
  EXPECT_LT(testing::MeanAround(frame, 3, 3, 1).r, 5) << "the flash covers the whole screen";
}

}  // namespace
}  // namespace bf
