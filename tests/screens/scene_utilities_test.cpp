// The small scene utilities: effects that remove themselves, labels that face away from the
// camera, drifting and spinning decorations, the cursor helper and the delayed test shot.
#include <gtest/gtest.h>

#include <cmath>

#include "../frame/frame_test_support.h"
#include "platform/app/cursor.h"
#include "platform/assets/scene_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "screens/auto_rotate.h"
#include "screens/camera_manager.h"
#include "screens/cannon_projectile.h"
#include "screens/cursor_lock_hide.h"
#include "screens/delete_particles.h"
#include "screens/destroy_object.h"
#include "screens/look_at_camera.h"

namespace {

using frame_test::Build;
using frame_test::kFrame;

// Builds small objects in code or from a scene file, steps the engine frame by frame and checks
// when they vanish, where they point and how they move. Time is read from the engine's game clock,
// which stands still at time scale 0, so the same helper measures a wait with or without a pause
// before it. Durations may be two frames off, since things happen on whole frames. The second
// fixture adds a ready-made projectile and watches for the moment its body stops being kinematic.
class SceneUtilities : public ::testing::Test {
 protected:
  bf::Engine engine;
  // Frames until the handle turns empty; the game seconds that took (or -1 after 10 s).
  double SecondsUntilGone(const bf::Handle<bf::GameObject>& object) {
    // Counts from the moment of the call, not from the object's creation; a test that has already
    // stepped frames must subtract them. The handle comes in by reference and turns empty when its
    // object is destroyed, which ends the loop.
    const double start = engine.time();
    for (int i = 0; i < 600; ++i) {
      if (!object) return engine.time() - start;
      engine.Step(kFrame);
    }
    return -1;
  }
};

TEST_F(SceneUtilities, AnEffectLeftAtItsDefaultGoesOneSecondAfterItWasMade) {
  bf::Handle<bf::GameObject> effect(Build("Puff", [](bf::GameObject& o) { o.AddComponent<DeleteParticles>(); }));
  EXPECT_NEAR(SecondsUntilGone(effect), 1.0, 2 * kFrame);
}

TEST_F(SceneUtilities, RemovalWaitsInGameTimeSoAPauseHoldsIt) {
  bf::Handle<bf::GameObject> effect(
      Build("Puff", [](bf::GameObject& o) { o.AddComponent<DeleteParticles>()->lifetime = 0.5f; }));
  // One frame passes before the pause, which is why 0.5 - kFrame is left of the lifetime
  // afterwards.
  engine.Step(kFrame);
  engine.setTimeScale(0);
  // Two real seconds, four times the lifetime, so a wait counted in real time would have removed
  // the effect by now.
  for (int i = 0; i < 120; ++i) engine.Step(kFrame);
  EXPECT_TRUE(effect);
  engine.setTimeScale(1);
  EXPECT_NEAR(SecondsUntilGone(effect), 0.5 - kFrame, 2 * kFrame);
}

TEST_F(SceneUtilities, DestroyObjectTakesItsWaitFromTheSceneFile) {
  frame_test::TempAssets assets(R"(["Field"])");
  assets.Write("scenes/Field.json", R"({"objects": [
    {"name": "Flash", "components": [{"type": "DestroyObject", "waittime": 0.25}]},
    {"name": "Smoke", "components": [{"type": "DeleteParticles", "lifetime": 2}]}]})");
  // The scene file is written before the assets are installed, and both come before the load that
  // looks it up.
  assets.Install();
  bf::SceneManager::LoadSceneNow("Field");
  bf::Handle<bf::GameObject> flash(engine.activeScene().FindPath("Flash"));
  bf::Handle<bf::GameObject> smoke(engine.activeScene().FindPath("Smoke"));
  ASSERT_TRUE(flash);
  EXPECT_NEAR(SecondsUntilGone(flash), 0.25, 2 * kFrame);
  EXPECT_TRUE(smoke);
  // The clock has already run 0.25 s while waiting for the flash, so 1.75 of the smoke's 2 seconds
  // remain.
  EXPECT_NEAR(SecondsUntilGone(smoke), 1.75, 2 * kFrame);
}

TEST_F(SceneUtilities, ALabelFacesAlongTheLineFromTheCameraThroughIt) {
  bf::GameObject* camera = Build("Main Camera", [](bf::GameObject& o) {
    o.tag = "MainCamera";
    o.transform().setPosition({0, 10, -10});
    o.AddComponent<bf::Camera>();
  });
  Build("Cameras", [](bf::GameObject& o) { o.AddComponent<CameraManager>(); });
  bf::GameObject* label = Build("Label", [](bf::GameObject& o) {
    o.transform().setPosition({4, 1, 3});
    o.AddComponent<LookAtCamera>();
  });
  engine.Step(kFrame);
  // Both vectors have length 1, so their dot product reaches 1 only when the label points the same
  // way as the line from camera to label.
  const bf::Vector3 along = glm::normalize(label->transform().position() - camera->transform().position());
  EXPECT_NEAR(glm::dot(label->transform().forward(), along), 1.0f, 1e-4f);

  // The camera now has the label's height and depth and stands 12 units to its left, so the line
  // through the label is exactly world +x.
  camera->transform().setPosition({-8, 1, 3});
  engine.Step(kFrame);
  EXPECT_NEAR(label->transform().forward().x, 1.0f, 1e-4f) << "it follows the camera every frame";
}

TEST_F(SceneUtilities, WorldDriftAndOwnSpinMovesInAFixedDirectionWhileTurningInPlace) {
  AutoRotate* rotate = nullptr;
  bf::GameObject* flag = Build("Flag", [&](bf::GameObject& o) {
    // The quarter turn sets the object's own z axis apart from the world's; without it a drift
    // along the wrong axes would look right at the start.
    o.transform().setEulerAngles({0, 90, 0});
    rotate = o.AddComponent<AutoRotate>();
    rotate->moveScale = {bf::Vector3(0, 0, 2), AutoRotate::Space::World};
    rotate->rotateScale = {bf::Vector3(0, 90, 0), AutoRotate::Space::Self};
  });
  // This frame lies before the start position is taken but already turns the object by 90 / 60 =
  // 1.5°. With the 60 frames that follow, the angle is 90 + 61 * 1.5 = 181.5°, while the drift is
  // measured over exactly one second.
  engine.Step(kFrame);
  const bf::Vector3 start = flag->transform().position();
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  const bf::Vector3 moved = flag->transform().position() - start;
  EXPECT_NEAR(moved.x, 0, 1e-3f) << "world axes: the spin does not bend the drift";
  EXPECT_NEAR(moved.z, 2, 1e-3f);
  EXPECT_NEAR(flag->transform().eulerAngles().y, 180 + 1.5f, 0.05f) << "90° a second about its own up axis";

  engine.setTimeScale(0);
  const bf::Vector3 frozen = flag->transform().position();
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  EXPECT_EQ(flag->transform().position(), frozen) << "a paused game freezes it";
}

TEST_F(SceneUtilities, OwnAxesDriftTurnsWithTheObject) {
  bf::GameObject* bird = Build("Bird", [](bf::GameObject& o) {
    o.transform().setEulerAngles({0, 90, 0});
    auto* rotate = o.AddComponent<AutoRotate>();
    rotate->moveScale = {bf::Vector3(0, 0, 1), AutoRotate::Space::Self};
    // No spin at all, so the heading stays fixed and the path is a straight line that can be
    // checked by its end point.
    rotate->rotateScale = {bf::Vector3(0, 0, 0), AutoRotate::Space::World};
  });
  engine.Step(kFrame);
  const bf::Vector3 start = bird->transform().position();
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  const bf::Vector3 moved = bird->transform().position() - start;
  EXPECT_NEAR(moved.x, 1, 1e-3f) << "its forward is world +x after a quarter turn";
  EXPECT_NEAR(moved.z, 0, 1e-3f);
}

TEST_F(SceneUtilities, TheCursorHelperHidesThePointerAndKeepsItInTheWindow) {
  // The cursor state is static. It is set to the opposite of what is expected, so the helper has
  // to change it, and put back at the end for later tests.
  bf::Cursor::SetVisible(true);
  bf::Cursor::SetLockState(bf::CursorLockMode::None);
  Build("Cursor", [](bf::GameObject& o) { o.AddComponent<CursorLockHide>(); });
  engine.Step(kFrame);
  EXPECT_FALSE(bf::Cursor::visible());
  EXPECT_EQ(bf::Cursor::lockState(), bf::CursorLockMode::Confined);
  // Undoes the lock by hand; one more frame has to bring it back.
  bf::Cursor::SetLockState(bf::CursorLockMode::None);
  engine.Step(kFrame);
  EXPECT_EQ(bf::Cursor::lockState(), bf::CursorLockMode::Confined) << "locked again every frame";
  bf::Cursor::SetVisible(true);
  bf::Cursor::SetLockState(bf::CursorLockMode::None);
}

// Holds a shot that waits in the air: kinematic, without gravity and with its flash switched off.
// Whatever moves or plays later was set off by the projectile.
class TestShot : public SceneUtilities {
 protected:
  bf::GameObject* shot = nullptr;
  bf::Rigidbody* body = nullptr;
  bf::ParticleSystem* flash = nullptr;
  void SetUp() override {
    shot = Build("Shot", [&](bf::GameObject& o) {
      o.transform().setPosition({0, 5, 0});
      o.transform().setEulerAngles({0, 90, 0});  // forward is world +x
      o.AddComponent<bf::SphereCollider>();
      body = o.AddComponent<bf::Rigidbody>();
      body->isKinematic = true;
      body->useGravity = false;
      flash = o.AddComponent<bf::ParticleSystem>();
      // Were the flash to play on its own, isPlaying() would say nothing about the shot.
      flash->playOnAwake = false;
      auto* projectile = o.AddComponent<CannonProjectile>();
      projectile->fireParticle = bf::Handle<bf::ParticleSystem>(flash);
    });
  }
  // The body turning non-kinematic is taken as the sign of the shot. If that never happens the
  // result is about 10, which fails the callers' comparisons.
  double SecondsUntilFired() {
    const double start = engine.time();
    for (int i = 0; i < 600 && body->isKinematic; ++i) engine.Step(kFrame);
    return engine.time() - start;
  }
};

TEST_F(TestShot, FiresOnceForwardFourSecondsAfterStartUp) {
  EXPECT_NEAR(SecondsUntilFired(), 4.0, 2 * kFrame);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(flash->isPlaying());
  // A physics step of 0.02 s is longer than a frame of 1/60 s, so one frame may pass without any.
  // Two frames, 0.033 s, are enough to hold one.
  engine.Step(kFrame);
  engine.Step(kFrame);
  const bf::Vector3 v = body->velocity();
  // A force of 400 over one 0.02 s step on a body of mass 1.
  EXPECT_NEAR(v.x, 400 * 0.02f, 0.05f);
  EXPECT_NEAR(v.z, 0, 1e-3f);
  // Two more seconds without a change of speed rule out a second push.
  for (int i = 0; i < 120; ++i) engine.Step(kFrame);
  EXPECT_NEAR(body->velocity().x, v.x, 0.05f) << "it fires once";
}

TEST_F(TestShot, APauseDelaysTheShot) {
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  engine.setTimeScale(0);
  for (int i = 0; i < 300; ++i) engine.Step(kFrame);
  EXPECT_TRUE(body->isKinematic) << "five real seconds, one of game time";
  engine.setTimeScale(1);
  // One of the four seconds ran before the pause and none during it, so three are left.
  EXPECT_NEAR(SecondsUntilFired(), 3.0, 2 * kFrame);
}

}  // namespace
