// Tweens in game time: where they end, how they ease, and that they die with their object.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace {

// A minimal component for Fade to work on: it has a `color` and starts fully opaque, so any alpha
// below one comes from the tween.
struct Label : bf::Component {
  bf::Color color{1, 1, 1, 1};
};

class Tweens : public ::testing::Test {
 protected:
  bf::Engine engine;
  // Steps a fixed 1/60 s at a time, so 60 frames make one second of unscaled time whatever the
  // machine's speed.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
  }
};

TEST_F(Tweens, MoveReachesItsTargetAfterTheDurationInGameTime) {
  auto* o = engine.CreateGameObject("unit");
  o->transform().setPosition({0, 0, 0});
  bool done = false;
  bf::Tween::Move(o->transform(), {0, -2, 0}, 1.6f).SetEase(bf::Ease::Linear).OnComplete([&] { done = true; });
  frames(48);  // 0.8 s: halfway
  EXPECT_NEAR(o->transform().position().y, -1.0f, 0.05f);
  // With the scale at zero the 120 frames add no game time, so the tween holds its halfway
  // position and must not complete.
  bf::Time::setTimeScale(0);
  frames(120);
  EXPECT_NEAR(o->transform().position().y, -1.0f, 0.05f);
  EXPECT_FALSE(done);
  bf::Time::setTimeScale(1);
  // 48 + 49 = 97 frames, one more than the 96 that make 1.6 s; the spare frame absorbs rounding in
  // the summed float steps.
  frames(49);
  EXPECT_FLOAT_EQ(o->transform().position().y, -2.0f);
  EXPECT_TRUE(done);
}

TEST_F(Tweens, UnscaledTweensRunWhilePaused) {
  auto* o = engine.CreateGameObject("panel");
  bf::Time::setTimeScale(0);
  // SetUpdate(true) puts the tween on unscaled time. 31 frames are just over its 0.5 s.
  bf::Tween::ScaleTo(o->transform(), {2, 2, 2}, 0.5f).SetUpdate(true);
  frames(31);
  EXPECT_EQ(o->transform().localScale(), bf::Vector3(2));
}

TEST_F(Tweens, PunchScaleSwingsAndSettlesOnTheStartingScale) {
  auto* o = engine.CreateGameObject("button");
  bf::Tween::PunchScale(o->transform(), {0.3f, 0.3f, 0.3f}, 0.5f, 4, 0.5f);
  float largest = 1;
  // The peak falls somewhere in mid-swing, so the scale is sampled after each frame. 40 frames run
  // well past the 0.5 s duration.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    largest = std::max(largest, o->transform().localScale().x);
  }
  EXPECT_GT(largest, 1.1f);
  EXPECT_EQ(o->transform().localScale(), bf::Vector3(1));
}

TEST_F(Tweens, FadeAndDelay) {
  auto* label = engine.CreateGameObject("text")->AddComponent<Label>();
  bf::Tween::Fade(*label, 0.0f, 0.5f).SetDelay(0.5f);
  // 29 frames end just inside the 0.5 s delay, so alpha is untouched; 61 frames pass the full 1.0
  // s of delay and fade.
  frames(29);
  EXPECT_FLOAT_EQ(label->color.a, 1.0f);
  frames(32);
  EXPECT_FLOAT_EQ(label->color.a, 0.0f);
}

TEST_F(Tweens, EndWithTheirObjectAndCanBeKilled) {
  auto* a = engine.CreateGameObject("a");
  auto* b = engine.CreateGameObject("b");
  bool called = false;
  bf::Tween::Move(a->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { called = true; });
  auto hb = bf::Tween::Move(b->transform(), {5, 0, 0}, 1.0f);
  // Both tweens are under way but far from their 60 frames, so the 100 frames that follow would
  // finish them if either were still running.
  frames(10);
  bf::Destroy(a);
  hb.Kill();
  frames(100);
  EXPECT_FALSE(called);
  EXPECT_FALSE(hb.IsActive());
  EXPECT_LT(b->transform().position().x, 5.0f);
  EXPECT_EQ(bf::TweenSystem::Get().activeCount(), 0u);
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
  // Walks the enum by number, so it covers the values from 0 up to InOutBounce; an ease numbered
  // after that would need a new upper bound. The streamed number tells which curve failed.
  for (int e = 0; e <= static_cast<int>(bf::Ease::InOutBounce); ++e) {
    EXPECT_NEAR(bf::Evaluate(static_cast<bf::Ease>(e), 0.0f), 0.0f, 1e-4f) << e;
    EXPECT_NEAR(bf::Evaluate(static_cast<bf::Ease>(e), 1.0f), 1.0f, 1e-4f) << e;
  }
  EXPECT_LT(bf::Evaluate(bf::Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(bf::Evaluate(bf::Ease::OutQuad, 0.5f), 0.5f);
}

}  // namespace
