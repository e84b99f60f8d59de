// The battle camera: the placement pose, the one-second glide on the physics step (held while
// the game is paused), and panning the rig with the joystick inside its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "../frame/frame_test_support.h"
#include "frame/event_manager.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "screens/camera_manager.h"
#include "screens/camera_movement.h"
#include "screens/input_manager.h"

namespace {

using frame_test::Build;
using frame_test::kFrame;

// Each test gets its own engine and must call MakeCamera before using the pointers or helpers,
// since the objects are null until then.
class BattleCamera : public ::testing::Test {
 protected:
  bf::Engine engine;
  bf::GameObject* rig = nullptr;
  bf::GameObject* camera = nullptr;
  CameraMovement* movement = nullptr;

  // The rig at (10, 0, 10); the camera under it looks down at 40° and to the side at 30°.
  void MakeCamera(const std::function<void(CameraMovement&)>& configure = {}) {
    // The hub has to exist before StartBattle, which reaches it through EventManager::Instance.
    Build("Hub", [](bf::GameObject& o) { o.AddComponent<EventManager>(); });
    Build("Input", [](bf::GameObject& o) { o.AddComponent<InputManager>(); });
    rig = Build("Rig", [](bf::GameObject& o) { o.transform().setPosition({10, 0, 10}); });
    camera = Build(
        "Main Camera",
        [&](bf::GameObject& o) {
          o.tag = "MainCamera";
          o.transform().setEulerAngles({40, 30, 0});
          o.AddComponent<bf::Camera>();
          movement = o.AddComponent<CameraMovement>();
          // Both poses are world positions: with the rig at (10, 0, 10), this one puts the camera
          // at a local offset of (0, 12, -12).
          movement->preGamePos = {10, 12, -2};
          movement->gamePlayPos = {10, 8, 4};
          movement->lerpSpeed = 2;
          movement->minX = 0;
          movement->maxX = 20;
          movement->minZ = -5;
          movement->maxZ = 15;
          movement->sensitivity = 3;
          // Runs after the defaults above, so a test can override any of them, and before the
          // first engine step.
          if (configure) configure(*movement);
        },
        &rig->transform());
    // Only the rig is assigned. The manager's mainCamera stays empty, so it has to find the tagged
    // camera itself.
    Build("Cameras", [&](bf::GameObject& o) { o.AddComponent<CameraManager>()->cameraParent = bf::Handle<bf::GameObject>(rig); });
    engine.Step(kFrame);
  }
  // The override is static and would otherwise push the stick in the next test.
  void TearDown() override { bf::Input::ClearAxisOverride(); }

  bf::Vector3 cameraPosition() const { return camera->transform().position(); }
  // Euler angles may read back from 0 to 360, so an upward tilt of 20° can come as 340. Folding it
  // to -20 lets the tests compare pitches as ordinary numbers.
  float pitch() const {
    const float x = camera->transform().eulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
  void StartBattle() { EventManager::Instance->OnBattleStart.Raise(); }
  // Frames until the glide ends; the game seconds it took.
  double GlideToTheEnd() {
    // The start of panning marks the end of the glide. The loop gives up after 600 frames, ten
    // seconds, so a stuck glide fails a test instead of hanging it. Time is read from the engine's
    // game clock.
    const double start = engine.time();
    for (int i = 0; i < 600 && !movement->panning(); ++i) engine.Step(kFrame);
    return engine.time() - start;
  }
};

TEST_F(BattleCamera, ManagerFindsTheMainCameraWhenTheSceneLeavesItEmpty) {
  MakeCamera();
  ASSERT_TRUE(CameraManager::Instance);
  EXPECT_EQ(CameraManager::Instance->mainCamera.get(), camera->GetComponent<bf::Camera>());
  EXPECT_EQ(CameraManager::Instance->cameraParent.get(), rig);
}

TEST_F(BattleCamera, PlacementHoldsThePreGamePoseUntilTheBattleStarts) {
  MakeCamera();
  EXPECT_EQ(cameraPosition(), bf::Vector3(10, 12, -2));
  // The stick is held fully up for a whole second, so the rig would visibly move if panning were
  // already allowed.
  bf::Input::SetAxisOverride(0, 1);
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  EXPECT_EQ(cameraPosition(), bf::Vector3(10, 12, -2));
  EXPECT_EQ(rig->transform().position(), bf::Vector3(10, 0, 10)) << "no panning before the glide";
}

TEST_F(BattleCamera, TheGlideEasesTowardsTheBattlePoseForOneSecondAndLevelsThePitch) {
  MakeCamera();
  StartBattle();
  float lastDistance = glm::distance(cameraPosition(), movement->gamePlayPos);
  float lastPitch = pitch();
  for (int i = 0; i < 30; ++i) {
    engine.Step(kFrame);
    const float distance = glm::distance(cameraPosition(), movement->gamePlayPos);
    // Equality is allowed because the glide moves on the physics step, and a rendered frame can
    // pass without one.
    EXPECT_LE(distance, lastDistance);
    EXPECT_LE(pitch(), lastPitch);
    lastDistance = distance;
    lastPitch = pitch();
  }
  EXPECT_FALSE(movement->panning()) << "half a second in";
  // The thirty frames above account for the first half second; the helper measures the rest.
  const double seconds = 0.5 + GlideToTheEnd();
  EXPECT_NEAR(seconds, 1.0, 0.05);
  EXPECT_TRUE(movement->panning());
  // About fifty steps of 4 % each leave some 13 % of the way: the glide never snaps to the end.
  const float left = glm::distance(cameraPosition(), movement->gamePlayPos) / glm::distance(bf::Vector3(10, 12, -2), movement->gamePlayPos);
  // Fifty steps leave 0.96 to the power of 50, about 0.13. The limits tolerate between 40 and 61
  // steps, so small timing differences pass but a wrong rate does not.
  EXPECT_GT(left, 0.08f);
  EXPECT_LT(left, 0.2f);
  // With about 0.13 of the way left, the pitch should be near 5.2° of its original 40°.
  EXPECT_NEAR(pitch(), 40 * left, 1.0f) << "the pitch eases at the same rate";
  EXPECT_NEAR(camera->transform().eulerAngles().y, 30, 0.01f) << "the heading stays";
  // A tiny negative roll can read as just under 360, so the shorter way round to zero is measured.
  const float roll = camera->transform().eulerAngles().z;
  EXPECT_NEAR(std::min(roll, 360 - roll), 0, 0.01f);
}

TEST_F(BattleCamera, AGlideRateThatReachesOneArrivesExactlyInTheFirstStep) {
  // At a fiftieth of a second per step the rate comes to 20, far above one. It has to be limited
  // to one, or the camera would overshoot the pose.
  MakeCamera([](CameraMovement& m) { m.lerpSpeed = 1000; });
  StartBattle();
  // No engine step lies between the event and this check: the glide takes its first step while the
  // event is being raised.
  EXPECT_EQ(cameraPosition(), bf::Vector3(10, 8, 4));
  EXPECT_NEAR(pitch(), 0, 1e-3f);
}

// 60° across at most: 36.0° high on 16:9 (tilted down by half of the 24° taken off), 46.8° on
// 4:3; an upright screen keeps its 60°.
struct WideScreen {
  int width, height;
  // Both in degrees. For 1920x1080, a 60° width over an aspect of 16:9 gives a height of 36°, and
  // half of the 24° lost gives the 12° pitch.
  float field, pitch;  // after the glide
};
void PrintTo(const WideScreen& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class WideBattleCamera : public BattleCamera, public ::testing::WithParamInterface<WideScreen> {};

TEST_P(WideBattleCamera, NarrowsTheBattleViewAndKeepsTheNearestGroundInSight) {
  // The size is set before the camera is built, so the lens has the right aspect from the start.
  bf::Screen::SetSize(GetParam().width, GetParam().height);
  MakeCamera([](CameraMovement& m) {
    // A rate this high finishes the glide within the event, so the final field and pitch can be
    // read without stepping.
    m.lerpSpeed = 1000;
    m.battleMaxHorizontalFieldOfView = 60;
  });
  bf::Camera& lens = *camera->GetComponent<bf::Camera>();
  // The limit belongs to the battle view, so the placement view must still have its full 60°.
  ASSERT_FLOAT_EQ(lens.fieldOfView, 60.0f);
  StartBattle();
  EXPECT_NEAR(lens.fieldOfView, GetParam().field, 0.1f);
  EXPECT_NEAR(pitch(), GetParam().pitch, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Screens, WideBattleCamera,
                         ::testing::Values(WideScreen{1920, 1080, 36.0f, 12.0f}, WideScreen{2048, 1536, 46.8f, 6.6f},
                                           WideScreen{1080, 1920, 60.0f, 0.0f}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(BattleCamera, AnUpwardTiltLevelsWithoutSwingingOverTheTop) {
  MakeCamera();
  // Set after MakeCamera, which tilts the camera down. Easing from a raw reading of 340 to 0 would
  // carry the view through 180; the pitch must go the short way, from -20 up to 0.
  camera->transform().setEulerAngles({-20, 30, 0});
  StartBattle();
  // Seventy frames cover the whole one-second glide and a little more.
  for (int i = 0; i < 70; ++i) {
    engine.Step(kFrame);
    EXPECT_LE(pitch(), 0.01f);
    EXPECT_GE(pitch(), -20.01f);
  }
}

TEST_F(BattleCamera, PausingHoldsTheGlideAndTheTimeItHasLeft) {
  MakeCamera();
  StartBattle();
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  const bf::Vector3 held = cameraPosition();
  engine.setTimeScale(0);
  // Three seconds of frames pass with game time stopped, far longer than the glide, so a timer
  // running on real time would have finished.
  for (int i = 0; i < 180; ++i) engine.Step(kFrame);
  EXPECT_EQ(cameraPosition(), held);
  EXPECT_FALSE(movement->panning());
  engine.setTimeScale(1);
  const double rest = GlideToTheEnd();
  EXPECT_NEAR(rest, 0.5, 0.05) << "the glide goes on with the half second it had left";
}

TEST_F(BattleCamera, TheNextLevelPutsTheCameraBackButKeepsPanning) {
  MakeCamera();
  StartBattle();
  GlideToTheEnd();
  EventManager::Instance->OnNextLevel.Raise();
  // The camera hangs under the rig, so the expected pose is shifted by however far the rig has
  // travelled. Here the stick is at rest and the shift is zero.
  EXPECT_EQ(cameraPosition(), bf::Vector3(10, 12, -2) + (rig->transform().position() - bf::Vector3(10, 0, 10)));
  // Going to the next level restores the position but does not lock panning again.
  EXPECT_TRUE(movement->panning());
}

// One row of the table: where the rig begins, how the stick is held, and where the rig must be a
// second later.
struct Pan {
  const char* what;
  bf::Vector3 rigStart;
  float horizontal, vertical;
  bf::Vector3 after60Frames;  // where the rig is after one second
};
void PrintTo(const Pan& c, std::ostream* out) { *out << c.what; }

class Panning : public BattleCamera, public ::testing::WithParamInterface<Pan> {
 protected:
  // The battle view faces +z (its right is +x), looking down as the glide left it.
  void FaceAlongZ() {
    // Panning begins only after the glide, so the battle is started and played to that point
    // first.
    MakeCamera();
    StartBattle();
    GlideToTheEnd();
    // The heading was 30°, which would turn stick-up into a diagonal. The 30° pitch is kept on
    // purpose: if forward were not flattened, a second of stick-up would cover about 2.6 units
    // instead of 3.
    camera->transform().setEulerAngles({30, 0, 0});
  }
};

TEST_P(Panning, FollowsTheStickTheWayTheViewFacesInsideTheRectangle) {
  const Pan& c = GetParam();
  FaceAlongZ();
  // Placed after the glide so that the glide's frames cannot shift the starting point.
  rig->transform().setPosition(c.rigStart);
  bf::Input::SetAxisOverride(c.horizontal, c.vertical);
  engine.Step(kFrame);  // the joystick is sampled; the rig takes its first step
  // The row starting at x 25 skips the per-frame limits and is judged by its end point. Only two
  // edges are tested because no row starts beyond the other two.
  const bool startsInside = c.rigStart.x <= 20 && c.rigStart.z >= -5;
  // Counts from one because a step has already run, making sixty in all: one second, or 3 units at
  // full tilt.
  for (int i = 1; i < 60; ++i) {
    engine.Step(kFrame);
    const bf::Vector3 p = rig->transform().position();
    if (!startsInside) continue;
    // These limits repeat minX, maxX, minZ and maxZ from MakeCamera and must change together with
    // them.
    EXPECT_GE(p.x, 0 - 1e-4f);
    EXPECT_LE(p.x, 20 + 1e-4f);
    EXPECT_GE(p.z, -5 - 1e-4f);
    EXPECT_LE(p.z, 15 + 1e-4f);
  }
  const bf::Vector3 p = rig->transform().position();
  // One frame at full tilt moves the rig 0.05 units, so a tolerance of 0.02 catches even a single
  // step too many or too few.
  EXPECT_NEAR(p.x, c.after60Frames.x, 0.02f) << c.what;
  EXPECT_NEAR(p.y, c.after60Frames.y, 1e-4f) << c.what;
  EXPECT_NEAR(p.z, c.after60Frames.z, 0.02f) << c.what;
}

// The stick moves the rig at `sensitivity` (3) units a second at full tilt, along the view's
// flat forward for up and its right for right, until an edge of the rectangle stops it.
INSTANTIATE_TEST_SUITE_P(
    Stick, Panning,
    ::testing::Values(Pan{"at rest the rig stays", {10, 0, 10}, 0, 0, {10, 0, 10}},
                      Pan{"up goes into the view", {10, 0, 10}, 0, 1, {10, 0, 13}},
                      Pan{"right goes to the views right", {10, 0, 10}, 1, 0, {13, 0, 10}},
                      Pan{"half tilt goes half as fast", {10, 0, 10}, -0.5f, 0, {8.5f, 0, 10}},
                      Pan{"up at maxZ stays at maxZ", {10, 0, 15}, 0, 1, {10, 0, 15}},
                      Pan{"the edge stops one axis only", {19, 2, -4}, 1, 1, {20, 2, -1}},
                      Pan{"a rig outside is pulled in", {25, 0, 10}, 0, 0, {20, 0, 10}}),
    [](const ::testing::TestParamInfo<Pan>& info) {
      // Turns the row's label into a valid test name, such as at_rest_the_rig_stays. Labels must
      // still differ after the replacement.
      std::string name = info.param.what;
      std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return name;
    });

// A plain test on the parameterised fixture, so it must not call GetParam.
TEST_F(Panning, ALetGoStickStopsTheRigAtOnceAndAPauseHoldsIt) {
  FaceAlongZ();
  bf::Input::SetAxisOverride(0, 1);
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  bf::Input::ClearAxisOverride();
  // Lets the released stick be sampled before the position is recorded; the drift check starts
  // from there.
  engine.Step(kFrame);
  const bf::Vector3 released = rig->transform().position();
  // Half a second at 3 units a second takes the rig from z 10 to about 11.5, which proves it was
  // moving.
  EXPECT_GT(released.z, 11.0f);
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  EXPECT_EQ(rig->transform().position(), released) << "no drift after the stick is let go";
  bf::Time::setTimeScale(0);
  // The stick is pushed fully during the pause, so only the pause can be what keeps the rig still.
  bf::Input::SetAxisOverride(0, 1);
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  bf::Time::setTimeScale(1);
  EXPECT_EQ(rig->transform().position(), released) << "a paused game holds the view";
}

TEST_F(Panning, TheWheelAndAPinchZoomWithinTheLimits) {
  FaceAlongZ();
  bf::Camera& lens = *camera->GetComponent<bf::Camera>();
  const float start = lens.fieldOfView;
  bf::Input::Scroll({0, 1});
  engine.Step(kFrame);
  EXPECT_NEAR(lens.fieldOfView, start - movement->zoomPerNotch, 1e-3f) << "a notch away zooms in";
  // Keeps scrolling well past the limit to show that the field stops exactly at its minimum.
  for (int i = 0; i < 40; ++i) {
    bf::Input::Scroll({0, 1});
    engine.Step(kFrame);
  }
  EXPECT_FLOAT_EQ(lens.fieldOfView, movement->minFieldOfView);
  // Two fingers spread to twice their distance: the view narrows by half, up to the limit.
  bf::Input::Scroll({0, -3});
  // Backs away from the minimum first, so the pinch starts from a field that is free to change.
  engine.Step(kFrame);
  const float before = lens.fieldOfView;
  bf::Input::PointerDown(1, {100, 100});
  bf::Input::PointerDown(2, {200, 100});
  // This frame records the starting gap of 100 between the two fingers; the later change is
  // measured against it.
  engine.Step(kFrame);
  // The gap shrinks from 100 to 50, a ratio of two, so the field doubles unless the maximum stops
  // it.
  bf::Input::PointerMove(2, {150, 100});
  engine.Step(kFrame);
  EXPECT_NEAR(lens.fieldOfView, std::min(before * 2, movement->maxFieldOfView), 1e-3f) << "pinching zooms out";
  // Both fingers are lifted and one more frame run, so that no pinch remains active.
  bf::Input::PointerUp(1, {100, 100});
  bf::Input::PointerUp(2, {150, 100});
  engine.Step(kFrame);
}

TEST(InputManagerSampling, ReadsBothAxesEveryFrameAndLogsThemWhenAsked) {
  bf::Engine engine;
  // Keeps the logged lines off the console while they can still be read back; echo is switched on
  // again at the end.
  bf::Debug::SetEcho(false);
  InputManager* input = nullptr;
  Build("Input", [&](bf::GameObject& o) { input = o.AddComponent<InputManager>(); });
  bf::Input::SetAxisOverride(-0.5f, 1);
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(input->horizontal, -0.5f);
  EXPECT_FLOAT_EQ(input->vertical, 1.0f);
  EXPECT_EQ(InputManager::Instance.get(), input);

  // Empties the log so the count below covers only the one frame that follows.
  bf::Debug::ClearRecent();
  input->logInput = true;
  bf::Input::SetAxisOverride(0.25f, 0);
  engine.Step(kFrame);
  bf::Input::ClearAxisOverride();
  const auto lines = bf::Debug::RecentLines();
  // Guards the two indexed reads below, and shows that one frame logs each axis once.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Horizontal Axis: 0.25");
  EXPECT_EQ(lines[1], "Vertical Axis: 0");
  bf::Debug::SetEcho(true);
}

}  // namespace

namespace {

// The rig template that battle scenes place: its manager finds the rig and the camera in it.
TEST(CameraRigTemplate, WiresTheManagerToItsRigAndCameraAndGlidesWhenTheBattleStarts) {
  bf::Engine engine;
  // A temporary asset folder with a single scene. The real rig template is copied in, so the test
  // checks the file that battle scenes use.
  frame_test::TempAssets assets(R"(["Field"])");
  std::filesystem::copy_file(std::filesystem::path(BF_SOURCE_ASSETS_DIR) / "prefabs" / "Camera Rig.json",
                             assets.path() / "prefabs" / "Camera Rig.json");
  assets.Write("scenes/Field.json", R"({"objects": [
    {"name": "Hub", "components": [{"type": "EventManager"}]},
    {"prefab": "Camera Rig", "name": "Camera Rig"}]})");
  // The files must be in place and installed before the scene is loaded from them.
  assets.Install();
  bf::SceneManager::LoadSceneNow("Field");
  engine.Step(kFrame);
  bf::GameObject* rig = engine.activeScene().FindPath("Camera Rig");
  bf::GameObject* camera = engine.activeScene().FindPath("Camera Rig/Main Camera");
  // All four are dereferenced below, so the test stops here if any is absent.
  ASSERT_TRUE(rig && camera && CameraManager::Instance && InputManager::Instance);
  EXPECT_EQ(CameraManager::Instance->cameraParent.get(), rig);
  EXPECT_EQ(CameraManager::Instance->mainCamera.get(), camera->GetComponent<bf::Camera>());
  auto* movement = camera->GetComponent<CameraMovement>();
  EXPECT_EQ(camera->transform().position(), movement->preGamePos);
  EventManager::Instance->OnBattleStart.Raise();
  // Ninety frames, a second and a half, outlast the one-second glide.
  for (int i = 0; i < 90; ++i) engine.Step(kFrame);
  EXPECT_TRUE(movement->panning());
  // Asks only that the camera came closer, because the glide rate is the template's own and is not
  // set here.
  EXPECT_LT(glm::distance(camera->transform().position(), movement->gamePlayPos),
            glm::distance(movement->preGamePos, movement->gamePlayPos));
}

}  // namespace
