// The placeholder screens' "go on to scene X after N seconds".
#include <gtest/gtest.h>

#include "../platform/assets/asset_fixture.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/time.h"

namespace {

// Two tiny scenes are written, the first holding only the component that leads to the second after
// 0.5 s. Each test then steps the engine by hand and counts frames, so no real time passes.
class LoadSceneAfterDelayTest : public ::testing::Test {
 protected:
  bftest::AssetEngine env;
  void SetUp() override {
    env.files.Write("scenes/First.json",
                    R"({"objects": [{"name": "Go", "components": [{"type": "LoadSceneAfterDelay", "sceneName": "Second", "delay": 0.5}]}]})");
    env.files.Write("scenes/Second.json", R"({"objects": []})");
    env.install();
    bf::SceneManager::LoadSceneNow("First");
  }
  // Frames of 1/60 s until the scene changes; how many it took.
  int FramesUntilSecond() {
    for (int frame = 1; frame <= 600; ++frame) {
      env.engine.Step(1 / 60.0f);
      if (env.engine.activeScene().name() == "Second") return frame;
    }
    // Gives up after ten simulated seconds; -1 fails the lower bound in both tests.
    return -1;
  }
};

TEST_F(LoadSceneAfterDelayTest, GoesOnOnceTheDelayHasPassed) {
  const int frames = FramesUntilSecond();
  // 0.5 s at 60 frames a second is 30 frames; two more are allowed.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
}

TEST_F(LoadSceneAfterDelayTest, GoesOnWhileTheGameIsPaused) {
  // Game time stands still at scale 0, so the delay must run on unscaled time.
  bf::Time::setTimeScale(0);
  const int frames = FramesUntilSecond();
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  EXPECT_EQ(bf::Time::time(), 0.0f);
}

}  // namespace
