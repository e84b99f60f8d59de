// The animation controller: states by trigger, poses of the parts, looping and holding.
#include <gtest/gtest.h>

#include "../assets/asset_fixture.h"
#include "platform/anim/animator.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

class Animation : public ::testing::Test {
 protected:
  bftest::AssetEngine env;
  void SetUp() override {
    env.files.Write("resources/Animators/Soldier.json", R"({"type": "AnimationController", "defaultState": "Idle", "states": [
        {"name": "Idle", "duration": 1, "tracks": [{"path": "Body", "keys": [{"time": 0}, {"time": 1, "position": [0, 0.1, 0]}]}]},
        {"name": "Run", "duration": 0.5, "tracks": [{"path": "Body/Arm", "keys": [{"time": 0, "rotation": [-40, 0, 0]}, {"time": 0.5, "rotation": [40, 0, 0]}]}]},
        {"name": "Attack", "duration": 0.4, "loop": false, "next": "Idle", "tracks": [{"path": "Body/Arm", "keys": [{"time": 0}, {"time": 0.2, "rotation": [90, 0, 0]}, {"time": 0.4}]}]},
        {"name": "Die", "duration": 1, "loop": false, "tracks": [{"path": ".", "keys": [{"time": 0}, {"time": 1, "rotation": [0, 0, 90]}]}]}]})");
    // Twin stands as Soldier does, a hand below its arm, 3 m aside.
    env.files.Write("scenes/First.json", R"({"objects": [{"name": "Soldier", "components": [{"type": "Animator", "controller": "Animators/Soldier"}],
        "children": [{"name": "Body", "position": [0, 1, 0], "children": [{"name": "Arm", "position": [0.5, 0, 0]}]}]},
        {"name": "Twin", "position": [3, 0, 0], "components": [{"type": "Animator", "controller": "Animators/Soldier"}],
        "children": [{"name": "Body", "position": [0, 1, 0], "children": [{"name": "Arm", "position": [0.5, 0, 0],
          "children": [{"name": "Hand", "position": [0, -0.4, 0.1]}]}]}]}]})");
    env.install();
    bf::SceneManager::LoadSceneNow("First");
    soldier = env.engine.activeScene().FindPath("Soldier");
    animator = soldier->GetComponent<bf::Animator>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) env.engine.Step(1.0f / 60.0f);
  }
  bf::GameObject* soldier = nullptr;
  bf::Animator* animator = nullptr;
};

TEST_F(Animation, StartsInTheDefaultStateAndPosesRelativeToTheRestPose) {
  EXPECT_EQ(animator->currentState(), "Idle");
  frames(30);
  const auto body = soldier->transform().Find("Body")->localPosition();
  EXPECT_NEAR(body.y, 1.05f, 0.01f);
}

TEST_F(Animation, TriggersSwitchStatesAndOneShotClipsGoOn) {
  animator->SetTrigger("Run");
  EXPECT_EQ(animator->currentState(), "Run");
  frames(10);
  const float runTime = animator->normalizedTime();
  animator->SetTrigger("Run");  // a looping state already playing is not restarted
  EXPECT_FLOAT_EQ(animator->normalizedTime(), runTime);
  animator->SetTrigger("Attack");
  frames(12);
  EXPECT_GT(bf::EulerFromQuaternion(soldier->transform().Find("Body/Arm")->localRotation()).x, 45.0f);
  frames(20);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetTrigger("Nope");
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(Animation, DieHoldsItsLastPoseAndADisabledAnimatorFreezes) {
  animator->SetTrigger("Die");
  frames(120);
  EXPECT_EQ(animator->currentState(), "Die");
  EXPECT_NEAR(bf::EulerFromQuaternion(soldier->transform().localRotation()).z, 90.0f, 0.5f);
  animator->Play("Run");
  frames(3);
  animator->setEnabled(false);
  const auto frozen = soldier->transform().Find("Body/Arm")->localRotation();
  frames(10);
  EXPECT_EQ(soldier->transform().Find("Body/Arm")->localRotation(), frozen);
}

TEST_F(Animation, APartDestroyedMidClipIsLeftOutAndTheRestMoveOn) {
  animator->SetTrigger("Attack");
  frames(3);
  bf::Destroy(&soldier->transform().Find("Body/Arm")->gameObject());
  frames(30);  // the attack ends into Idle, which moves the body
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(soldier->transform().Find("Body/Arm"), nullptr);
  EXPECT_GT(soldier->transform().Find("Body")->localPosition().y, 1.0f);
}

TEST_F(Animation, AnotherControllerMovesThePartsItsOwnClipsName) {
  env.files.Write("resources/Animators/Rider.json", R"({"type": "AnimationController", "defaultState": "Gallop", "states": [
      {"name": "Gallop", "duration": 1, "tracks": [{"path": "Body/Arm", "keys": [{"time": 0, "position": [0, 0.5, 0]}, {"time": 1, "position": [0, 0.5, 0]}]}]}]})");
  frames(30);
  const float bodyY = soldier->transform().Find("Body")->localPosition().y;
  animator->controller = {"Animators/Rider", bf::Resources::Load<bf::AnimationController>("Animators/Rider")};
  ASSERT_TRUE(animator->controller);
  animator->Play("Gallop");
  frames(10);
  EXPECT_NEAR(soldier->transform().Find("Body/Arm")->localPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(soldier->transform().Find("Body/Arm")->localPosition().x, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(soldier->transform().Find("Body")->localPosition().y, bodyY);  // no clip of the rider moves it
}

// A frame's pose is written when a part is first read or changed after it. Twin's parts are read
// after every frame, as drawing would; Soldier's only now and then. Wherever Soldier's are read
// they must stand exactly as Twin's do, world values of the objects below them included.
class DeferredPosing : public Animation {
 protected:
  void SetUp() override {
    Animation::SetUp();
    twin = env.engine.activeScene().FindPath("Twin");
    twinAnimator = twin->GetComponent<bf::Animator>();
  }
  // Both play the same; Twin is read after each frame.
  void framesReadingTwin(int n) {
    for (int i = 0; i < n; ++i) {
      env.engine.Step(1.0f / 60.0f);
      (void)twin->transform().Find("Body/Arm/Hand")->position();
    }
  }
  void trigger(const std::string& state) {
    animator->SetTrigger(state);
    twinAnimator->SetTrigger(state);
  }
  void expectSoldierStandsAsTwin(const std::string& when) {
    SCOPED_TRACE(when);
    for (const char* path : {"Body", "Body/Arm"}) {
      const bf::Transform& mine = *soldier->transform().Find(path);
      const bf::Transform& its = *twin->transform().Find(path);
      EXPECT_EQ(mine.localPosition(), its.localPosition()) << path;
      EXPECT_EQ(mine.localRotation(), its.localRotation()) << path;
      EXPECT_EQ(mine.localScale(), its.localScale()) << path;
      EXPECT_EQ(mine.position() + bf::Vector3(3, 0, 0), its.position()) << path;
    }
  }
  bf::GameObject* twin = nullptr;
  bf::Animator* twinAnimator = nullptr;
};

TEST_F(DeferredPosing, PartsReadNowAndThenStandAsPartsReadEveryFrame) {
  bf::Transform& soldierArm = *soldier->transform().Find("Body/Arm");
  // A hand below Soldier's arm, its world position kept from before the frames.
  bf::GameObject* hand = env.engine.CreateGameObject("Hand");
  hand->transform().SetParent(&soldierArm, false);
  hand->transform().setLocalPosition(bf::Vector3(0, -0.4f, 0.1f));
  const bf::Vector3 handBefore = hand->transform().position();

  trigger("Run");
  framesReadingTwin(7);
  expectSoldierStandsAsTwin("running");
  const bf::Vector3 twinHand = twin->transform().Find("Body/Arm/Hand")->position();
  EXPECT_NE(hand->transform().position(), handBefore);
  EXPECT_EQ(hand->transform().position() + bf::Vector3(3, 0, 0), twinHand);

  // Attack moves the arm, then ends into Idle, which moves the body alone: the arm keeps the
  // attack's last pose, also where nothing read it during the attack.
  trigger("Attack");
  framesReadingTwin(40);
  EXPECT_EQ(animator->currentState(), "Idle");
  expectSoldierStandsAsTwin("idle after the attack");
  EXPECT_EQ(hand->transform().position() + bf::Vector3(3, 0, 0), twin->transform().Find("Body/Arm/Hand")->position());

  // Run, then Idle before anything read Soldier's arm: the run's pose of that frame stays.
  trigger("Run");
  framesReadingTwin(4);
  trigger("Idle");
  framesReadingTwin(5);
  expectSoldierStandsAsTwin("idle after a run nobody looked at");
}

TEST_F(DeferredPosing, APartMovedByGameCodeStaysUntilTheNextFrameIsPosed) {
  trigger("Run");
  framesReadingTwin(5);
  // Written between frames: the pose of the frame before must not come over it afterwards.
  bf::Transform& arm = *soldier->transform().Find("Body/Arm");
  arm.setLocalPosition(bf::Vector3(0, 2, 0));
  twin->transform().Find("Body/Arm")->setLocalPosition(bf::Vector3(0, 2, 0));
  EXPECT_EQ(arm.localPosition(), bf::Vector3(0, 2, 0));
  EXPECT_EQ(arm.position(), bf::Vector3(0, 3, 0));
  framesReadingTwin(1);
  expectSoldierStandsAsTwin("the frame after");
  EXPECT_EQ(arm.localPosition(), bf::Vector3(0.5f, 0, 0));
}

TEST_F(DeferredPosing, AnAnimatorRemovedOrDisabledLeavesItsLastPose) {
  trigger("Run");
  framesReadingTwin(5);
  bf::Destroy(animator);
  bf::Destroy(twinAnimator);
  framesReadingTwin(1);  // both still pose this frame, then go at its end
  framesReadingTwin(10);
  expectSoldierStandsAsTwin("after the animators went");
  EXPECT_EQ(soldier->transform().Find("Body/Arm")->posedBy(), nullptr);
}

TEST_F(DeferredPosing, ADisabledAnimatorsLastPoseIsWrittenWhenFirstRead) {
  trigger("Run");
  framesReadingTwin(5);
  animator->setEnabled(false);
  twinAnimator->setEnabled(false);
  framesReadingTwin(10);
  expectSoldierStandsAsTwin("disabled");
  EXPECT_NE(soldier->transform().Find("Body/Arm")->localRotation(), bf::Quaternion(1, 0, 0, 0));
}

TEST(AnimationData, BadControllersAreReportedWithPath) {
  bftest::AssetEngine env;
  env.files.Write("resources/Bad.json", R"({"type": "AnimationController", "defaultState": "Walk", "states": [
      {"name": "Idle", "duration": 0, "next": "Sleep", "tracks": [{"path": "", "keys": [{"time": 1}, {"time": 0.5}]}]}]})");
  env.install();
  try {
    env.db->LoadAsset("Bad");
    FAIL();
  } catch (const bf::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("resources/Bad.json: /states/0/tracks/0/keys/1/time: keys must be in time order"),
              std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("(and 3 more)"), std::string::npos) << e.what();
  }
}

}  // namespace
