// Timed routines: when they resume, when they freeze, and when they end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace {

// The coroutines here report through log and ticks instead of asserting. A test starts one, steps
// a known number of frames, then compares the two fields to see how far it got.
struct RoutineRunner : bf::Component {
  std::vector<std::string> log;
  int ticks = 0;

  bf::Routine Waits(float seconds) {
    log.push_back("begin");
    co_await bf::WaitForSeconds{seconds};
    log.push_back("after " + std::to_string(bf::Time::time()).substr(0, 4));
  }
  bf::Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await bf::NextFrame{};
      ++ticks;
    }
  }
  // Asks the engine at the moment of resumption, since the answer would be different once the step
  // is over.
  bf::Routine Fixed() {
    co_await bf::NextFixedStep{};
    log.push_back(std::string("fixed ") + (bf::Engine::current().inFixedStep() ? "in step" : "outside"));
  }
  // The name is taken by value, so the coroutine frame owns it and it can still be read after the
  // wait.
  bf::Routine Child(std::string name) {
    log.push_back(name + " start");
    co_await bf::NextFrame{};
    log.push_back(name + " end");
  }
  bf::Routine Parent() {
    log.push_back("parent start");
    co_await Child("a");
    co_await Child("b");
    log.push_back("parent end");
  }
  // Switching the object off does not unwind the running body: it goes on to the next co_await and
  // is never resumed from there.
  bf::Routine DeactivatesItself() {
    co_await bf::NextFrame{};
    gameObject().SetActive(false);
    log.push_back("still running to the next wait");
    co_await bf::NextFrame{};
    log.push_back("never");
  }
  // The wait comes first, so the exception leaves a resume inside Step and not the StartCoroutine
  // call.
  bf::Routine Throws() {
    co_await bf::NextFrame{};
    throw std::runtime_error("boom");
  }
  bf::Routine Realtime() {
    co_await bf::WaitForSecondsRealtime{0.5f};
    log.push_back("real");
  }
};

class Routines : public ::testing::Test {
 protected:
  bf::Engine engine;
  RoutineRunner* runner = nullptr;
  void SetUp() override { runner = engine.CreateGameObject("r")->AddComponent<RoutineRunner>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
  }
};

// At 1/60 s a frame, 0.5 s is 30 frames: after 29 the wait stands at about 0.483 s and must still
// hold.
TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeAfterScaledSeconds) {
  runner->StartCoroutine(runner->Waits(0.5f));
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin"}));
  frames(29);
  EXPECT_EQ(runner->log.size(), 1u);
  frames(1);
  EXPECT_EQ(runner->log.size(), 2u);
}

// Half of the one-second wait passes, 600 frames at scale zero add nothing, and the other 30
// frames finish it.
TEST_F(Routines, WaitsFreezeAtTimeScaleZeroAndResume) {
  runner->StartCoroutine(runner->Waits(1.0f));
  frames(30);
  bf::Time::setTimeScale(0);
  frames(600);
  EXPECT_EQ(runner->log.size(), 1u);
  bf::Time::setTimeScale(1);
  frames(30);
  EXPECT_EQ(runner->log.size(), 2u);
}

// The 0.5 s wait is 30 unscaled frames; the 31st leaves a frame to spare.
TEST_F(Routines, RealtimeWaitsRunWhilePaused) {
  bf::Time::setTimeScale(0);
  runner->StartCoroutine(runner->Realtime());
  frames(31);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"real"}));
}

// StartCoroutine runs to the first co_await, so ticks is still 0 before a frame passes. The live
// count shows that a finished routine is dropped.
TEST_F(Routines, NextFrameResumesOncePerFrame) {
  runner->StartCoroutine(runner->Frames(5));
  EXPECT_EQ(runner->ticks, 0);
  frames(3);
  EXPECT_EQ(runner->ticks, 3);
  frames(10);
  EXPECT_EQ(runner->ticks, 5);
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(Routines, NextFixedStepResumesInsideTheFixedStep) {
  runner->StartCoroutine(runner->Fixed());
  frames(3);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"fixed in step"}));
}

TEST_F(Routines, AwaitedRoutinesRunToTheirEndInOrder) {
  runner->StartCoroutine(runner->Parent());
  frames(5);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"parent start", "a start", "a end", "b start", "b end", "parent end"}));
}

// Reactivating the object must not revive the routine, so the log keeps its single entry through
// five more frames.
TEST_F(Routines, DeactivationStopsRoutinesEvenFromInsideOne) {
  runner->StartCoroutine(runner->DeactivatesItself());
  frames(5);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"still running to the next wait"}));
  runner->gameObject().SetActive(true);
  frames(5);
  EXPECT_EQ(runner->log.size(), 1u);  // a stopped routine stays stopped
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

// The runner goes with its object, so after Destroy the test asks the engine and leaves the
// pointer alone.
TEST_F(Routines, DestroyedObjectsRoutinesEnd) {
  runner->StartCoroutine(runner->Frames(100));
  frames(2);
  bf::Destroy(&runner->gameObject());
  frames(2);
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(Routines, StopAllAndStopOneEndThem) {
  auto ref = runner->StartCoroutine(runner->Frames(100));
  runner->StartCoroutine(runner->Frames(100));
  EXPECT_TRUE(ref.running());
  ref.Stop();
  EXPECT_FALSE(ref.running());
  EXPECT_EQ(engine.routines().liveCount(), 1u);
  runner->StopAllCoroutines();
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(Routines, AnInactiveObjectCannotStartARoutine) {
  runner->gameObject().SetActive(false);
  auto ref = runner->StartCoroutine(runner->Frames(3));
  EXPECT_FALSE(ref.running());
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

// The throwing routine is started first, so the counting one shows that the exception neither
// escapes Step nor costs its neighbour a frame.
TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
  runner->StartCoroutine(runner->Throws());
  runner->StartCoroutine(runner->Frames(3));
  frames(5);
  EXPECT_EQ(runner->ticks, 3);
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

}  // namespace
