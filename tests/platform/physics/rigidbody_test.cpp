// Bodies under gravity, forces and velocity changes, kinematic bodies, constraints.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using bftest::PhysicsTest;

// Runs bodies through the simulation and compares their motion with numbers worked out by hand. A
// test builds its bodies with the fixture's ball, object and ground, changes settings or
// transforms between calls to step, then reads positions and velocities back. A step lasts 0.02 s,
// and the expected values rest on that. Two parameterised fixtures run one test body over several
// force modes and over the two collision detection modes.
class Bodies : public PhysicsTest {};

TEST_F(Bodies, FallsUnderGravityAndComesToRestOnAGroundBox) {
  ground(0.0f);
  bf::Rigidbody* rb = ball("Ball", {0, 5, 0}, 0.5f);
  step(10);
  // Free fall: after 0.2 s it has fallen about g t^2 / 2 and moves down at about g t.
  EXPECT_NEAR(rb->transform().position().y, 5.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.1f);
  // The drop of 4.5 m takes about 0.96 s, so these 3 s leave time to settle. The centre then lies
  // one radius, 0.5, above the ground.
  step(150);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
}

TEST_F(Bodies, GravityComesFromTheWorldAndCanBeSwitchedOffPerBody) {
  bf::Physics::setGravity({0, -2.0f, 0});
  bf::Rigidbody* falling = ball("Falling", {0, 10, 0});
  bf::Rigidbody* floating = ball("Floating", {5, 10, 0});
  floating->useGravity = false;
  step(50);  // one second
  EXPECT_NEAR(falling->velocity().y, -2.0f, 0.02f);
  EXPECT_NEAR(floating->transform().position().y, 10.0f, 1e-4f);
}

struct ForceCase {
  bf::ForceMode mode;
  float mass;
  // Speed along +x after a push of 10 has acted for one step. The cases use a mass of 2 because a
  // mass of 1 would hide whether a mode divides by it.
  float expectedSpeedAfterOneStep;
};
const char* ModeName(bf::ForceMode mode) {
  switch (mode) {
    case bf::ForceMode::Force: return "Force";
    case bf::ForceMode::Acceleration: return "Acceleration";
    case bf::ForceMode::Impulse: return "Impulse";
    case bf::ForceMode::VelocityChange: return "VelocityChange";
  }
  return "UnknownMode";
}
// googletest finds this by argument-dependent lookup and prints a failing case with it instead of
// its raw bytes.
void PrintTo(const ForceCase& c, std::ostream* out) { *out << ModeName(c.mode) << " on mass " << c.mass; }

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirModeSays) {
  const ForceCase& c = GetParam();
  bf::Rigidbody* rb = ball("Ball", {0, 10, 0});
  rb->useGravity = false;
  rb->mass = c.mass;
  step(1);
  rb->AddForce({10, 0, 0}, c.mode);
  step(1);
  EXPECT_NEAR(rb->velocity().x, c.expectedSpeedAfterOneStep, 1e-3f);
  step(5);  // a force acts for one step only; the body then keeps its speed
  EXPECT_NEAR(rb->velocity().x, c.expectedSpeedAfterOneStep, 1e-3f);
}

// velocity += 10 * 0.02 / mass, 10 * 0.02, 10 / mass, 10.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{bf::ForceMode::Force, 2.0f, 0.1f},
                                           ForceCase{bf::ForceMode::Acceleration, 2.0f, 0.2f},
                                           ForceCase{bf::ForceMode::Impulse, 2.0f, 5.0f},
                                           ForceCase{bf::ForceMode::VelocityChange, 2.0f, 10.0f}),
                         [](const auto& info) { return std::string(ModeName(info.param.mode)); });

TEST_F(Bodies, VelocityChangeActsAtOnceButForceWaitsForTheStep) {
  bf::Rigidbody* rb = ball("Ball", {0, 10, 0});
  rb->useGravity = false;
  rb->AddForce({0, 0, 3}, bf::ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(rb->velocity().z, 3.0f);
  // The force only waits here, so the speed still reads 3. The step then adds 100 * 0.02 / 1 = 2
  // for a ball of mass 1, which makes 5.
  rb->AddForce({0, 0, 100}, bf::ForceMode::Force);
  EXPECT_FLOAT_EQ(rb->velocity().z, 3.0f);
  step(1);
  EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-3f);
}

TEST_F(Bodies, DragSlowsABodyByItsShareEachStep) {
  bf::Rigidbody* rb = ball("Ball", {0, 10, 0});
  rb->useGravity = false;
  rb->drag = 1.0f;
  rb->setVelocity({10, 0, 0});
  step(50);
  // Each step divides the speed by 1 + drag * 0.02, which leaves about 3.71 after 50 steps.
  // Multiplying by 1 - 0.02 instead would give about 3.64, outside the tolerance.
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesADynamicBody) {
  ground(0.0f);
  bf::GameObject* pusher = object("Pusher", {-3, 1, 0});
  pusher->AddComponent<bf::BoxCollider>()->size = {1, 2, 4};
  auto* kinematic = pusher->AddComponent<bf::Rigidbody>();
  kinematic->isKinematic = true;
  bf::GameObject* crate = object("Crate", {0, 0.5f, 0});
  crate->AddComponent<bf::BoxCollider>();
  crate->AddComponent<bf::Rigidbody>();
  step(10);
  EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-5f) << "gravity does not move a kinematic body";
  // The pusher's front face starts at x = -2.5 and ends at 2.5. At 0.05 m a step it meets the near
  // face of a crate one unit wide, at -0.5, after 40 steps, and pushes it from there on.
  for (int i = 0; i < 100; ++i) {
    pusher->transform().Translate({0.05f, 0, 0});
    step(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
  EXPECT_GT(crate->transform().position().x, 2.4f) << "the crate was pushed ahead of the pusher";
  bf::RaycastHit hit;
  // The ray falls at x = 2, the pusher's new centre, so hitting it shows that the collider moved
  // along with the transform.
  ASSERT_TRUE(bf::Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Pusher");
}

TEST_F(Bodies, MovingADynamicBodysTransformTeleportsIt) {
  bf::Rigidbody* rb = ball("Ball", {0, 10, 0});
  step(5);
  rb->transform().setPosition({7, 20, 0});
  step(1);
  EXPECT_NEAR(rb->transform().position().x, 7.0f, 1e-4f);
  EXPECT_NEAR(rb->transform().position().y, 20.0f, 0.1f);
}

TEST_F(Bodies, FrozenAxesStayPut) {
  bf::Rigidbody* rb = ball("Ball", {0, 10, 0});
  // Gravity stays on, so a height still at 10 shows that the Y freeze holds against it. X is left
  // free: 1 m/s for 0.4 s gives about 0.4 m.
  rb->constraints = bf::RigidbodyConstraints::FreezePositionY | bf::RigidbodyConstraints::FreezeRotation;
  rb->setAngularVelocity({0, 0, 0});
  rb->AddForce({1, 0, 0}, bf::ForceMode::VelocityChange);
  rb->AddTorque({5, 5, 5}, bf::ForceMode::VelocityChange);
  step(20);
  EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-4f);
  EXPECT_GT(rb->transform().position().x, 0.3f);
  const bf::Quaternion q = rb->transform().rotation();
  // q and -q are the same rotation, so the absolute value of w is compared; 1 means no turn at
  // all.
  EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f);
}

TEST_F(Bodies, ABodyOnAParentCarriesTheChildsColliderAndTheChildFollows) {
  ground(0.0f);
  bf::GameObject* unit = object("Unit", {0, 3, 0});
  unit->AddComponent<bf::Rigidbody>()->constraints = bf::RigidbodyConstraints::FreezeRotation;
  bf::GameObject* body = engine.CreateGameObject("Body", &unit->transform());
  // Half the capsule's height of 2, which puts its lower end exactly at the unit's pivot.
  body->transform().setLocalPosition({0, 1, 0});
  auto* capsule = body->AddComponent<bf::CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 2.0f;
  step(150);
  // The capsule's bottom rests on the ground, so the unit's pivot stands at its foot.
  EXPECT_NEAR(unit->transform().position().y, 0.0f, 0.05f);
  EXPECT_EQ(capsule->attachedRigidbody(), unit->GetComponent<bf::Rigidbody>());
}

TEST_F(Bodies, VelocitySetWhileInactiveIsKeptForActivation) {
  bf::Rigidbody* rb = ball("Arrow", {0, 10, 0});
  rb->useGravity = false;
  rb->gameObject().SetActive(false);
  rb->setVelocity({0, 0, 0});
  rb->gameObject().SetActive(true);
  step(1);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-6f);
  rb->setVelocity({0, 0, 4});
  rb->gameObject().SetActive(false);
  // Switching off must not lose the speed: it reads 4 while inactive and carries the ball 4 * 0.02
  // * 5 = 0.4 m once it is active again.
  EXPECT_NEAR(rb->velocity().z, 4.0f, 1e-6f);
  rb->gameObject().SetActive(true);
  step(5);
  EXPECT_NEAR(rb->transform().position().z, 0.4f, 1e-3f);
}

TEST_F(Bodies, SettingsChangedAtRunTimeTakeEffectAtTheNextStep) {
  bf::Rigidbody* rb = ball("Shell", {0, 10, 0});
  rb->isKinematic = true;
  step(10);
  EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-5f);
  rb->isKinematic = false;
  step(25);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.1f);
  rb->useGravity = false;
  step(10);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.1f) << "no more acceleration";
  rb->mass = 4.0f;
  // The new mass counts: 200 * 0.02 / 4 adds 1 m/s upwards, from about -4.9 to -3.9.
  rb->AddForce({0, 200, 0}, bf::ForceMode::Force);
  step(1);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f + 200 * 0.02f / 4.0f, 0.1f);
}

TEST_F(Bodies, ASleepingBodyFallsWhenWhatHeldItUpIsSwitchedOff) {
  bf::GameObject* shelf = ground(0.0f);
  bf::Rigidbody* rb = ball("Ball", {0, 0.5f, 0});
  // Long enough at rest to fall asleep. Losing its support has to wake the ball, or it would hang
  // in the air; 0.5 s of free fall then takes it about 1.2 m down, to -0.7.
  step(300);
  EXPECT_TRUE(rb->IsSleeping());
  shelf->GetComponent<bf::BoxCollider>()->setEnabled(false);
  step(25);
  EXPECT_LT(rb->transform().position().y, -0.5f);
}

// The mode in a type of this file's own: a printer for the engine's enum here would not be the one
// other files print it with, and the cases could be listed by their bytes.
struct Detection {
  bf::CollisionDetectionMode mode;
};
const char* DetectionName(const Detection& d) {
  return d.mode == bf::CollisionDetectionMode::Continuous ? "Continuous" : "Discrete";
}
void PrintTo(const Detection& d, std::ostream* out) { *out << DetectionName(d); }

class DetectionModes : public PhysicsTest, public ::testing::WithParamInterface<Detection> {};

TEST_P(DetectionModes, AFastSmallBallPassesAThinWallOnlyWithDiscreteDetection) {
  bf::GameObject* wall = object("Wall", {0, 0, 5});
  wall->AddComponent<bf::BoxCollider>()->size = {10, 10, 0.1f};
  bf::Rigidbody* rb = ball("Shot", {0, 0, 0}, 0.05f);
  rb->useGravity = false;
  rb->collisionDetectionMode = GetParam().mode;
  rb->setVelocity({0, 0, 150});  // 3 m per step, far more than the wall is thick
  // With discrete detection the ball stands at z = 3 after one step and at 6 after two, so it
  // never overlaps the wall, which spans 4.95 to 5.05. Continuous detection has to stop it in
  // between.
  step(5);
  if (GetParam().mode == bf::CollisionDetectionMode::Continuous)
    EXPECT_LT(rb->transform().position().z, 5.0f);
  else
    EXPECT_GT(rb->transform().position().z, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(All, DetectionModes,
                         ::testing::Values(Detection{bf::CollisionDetectionMode::Discrete},
                                           Detection{bf::CollisionDetectionMode::Continuous}),
                         [](const auto& info) { return std::string(DetectionName(info.param)); });

}  // namespace
