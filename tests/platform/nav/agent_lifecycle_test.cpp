// An agent's life on the mesh: enabling, disabling, destruction, warps and being moved by hand.
#include <gtest/gtest.h>

#include "nav_fixture.h"
#include "platform/core/log.h"

namespace {

using bf::Vector3;
using navtest::flatDistance;

// Each test here starts with the mesh already built, so an agent made over the ground joins the
// crowd without waiting for a frame.
class AgentLife : public navtest::NavFixture {
 protected:
  void SetUp() override {
    Ground();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test of this class runs
    // without a mesh.
    ASSERT_TRUE(nav().BuildNavMesh());
  }
};

TEST_F(AgentLife, DisablingTakesItOffTheMeshWhereItStands) {
  bf::NavMeshAgent* a = Agent({-10, 0, 0});
  a->SetDestination({10, 0, 0});
  Frames(60);
  // Counted while it walks, so that the zero after the disabling shows the agent left the crowd
  // and was not merely missing from it.
  ASSERT_EQ(nav().crowdAgentCount(), 1);
  const Vector3 there = a->transform().position();
  a->setEnabled(false);
  EXPECT_EQ(nav().crowdAgentCount(), 0);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->velocity(), Vector3(0));
  // A disabled agent refuses a destination. The 60 frames after it show that neither this order
  // nor the earlier one still moves the object, and the position is compared exactly.
  EXPECT_FALSE(a->SetDestination({10, 0, 0}));
  Frames(60);
  EXPECT_EQ(a->transform().position(), there);

  // Moved while off the mesh (a tween, a spell), it comes back where it was put.
  a->transform().setPosition({0, 0, 5});
  a->setEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_EQ(nav().crowdAgentCount(), 1);
  // Enabling brings back the place on the mesh but not the old path to x = 10. Were that path
  // kept, the agent would be well away from {0, 0, 5} after 30 frames.
  EXPECT_FALSE(a->hasPath());
  Frames(30);
  EXPECT_LT(flatDistance(a->transform().position(), {0, 0, 5}), 0.01f);
}

TEST_F(AgentLife, DeactivatingTheObjectTakesItOffTheMeshToo) {
  bf::NavMeshAgent* a = Agent({0, 0, 0});
  a->gameObject().SetActive(false);
  EXPECT_EQ(nav().crowdAgentCount(), 0);
  a->gameObject().SetActive(true);
  EXPECT_EQ(nav().crowdAgentCount(), 1);
}

// The two walk side by side in lanes 3 m apart, so the one that stays has its own path under way
// when its neighbour goes.
TEST_F(AgentLife, DestroyingAWalkingAgentIsSafeForTheOthers) {
  bf::NavMeshAgent* doomed = Agent({-10, 0, 0}, "Doomed");
  bf::NavMeshAgent* other = Agent({-10, 0, 3}, "Other");
  doomed->SetDestination({10, 0, 0});
  other->SetDestination({10, 0, 3});
  Frames(30);
  bf::Destroy(&doomed->gameObject());
  // The counts are read only after a frame has run, so the destruction need not take effect inside
  // the Destroy call itself.
  Frames(1);
  EXPECT_EQ(nav().crowdAgentCount(), 1);
  // The system's own list is checked apart from the crowd: a dead agent left registered would not
  // show in the crowd count.
  EXPECT_EQ(nav().registeredAgentCount(), 1u);
  // A new agent takes the freed crowd slot; the survivor walks on undisturbed.
  bf::NavMeshAgent* fresh = Agent({0, 0, -5}, "Fresh");
  fresh->SetDestination({0, 0, -10});
  EXPECT_TRUE(RunUntil([&] { return flatDistance(other->transform().position(), {10, 0, 3}) < 0.1f; }, 60 * 15));
  EXPECT_LT(flatDistance(fresh->transform().position(), {0, 0, -10}), 0.1f);
}

// No frame runs between the order and the destruction, so the three frames that follow must cope
// with a destination whose agent is gone.
TEST_F(AgentLife, DestroyedInTheFrameItWasGivenADestination) {
  bf::NavMeshAgent* a = Agent({0, 0, 0});
  a->SetDestination({5, 0, 0});
  bf::Destroy(&a->gameObject());
  Frames(3);
  EXPECT_EQ(nav().crowdAgentCount(), 0);
}

TEST_F(AgentLife, WarpPutsItOnTheMeshAndForgetsThePath) {
  bf::NavMeshAgent* a = Agent({0, 0, 0});
  a->SetDestination({10, 0, 0});
  Frames(10);
  // The point lies 1 m above the ground. The warp has to bring the agent down onto the mesh, to
  // within 2 cm of y = 0, and not leave it hanging at the height given.
  EXPECT_TRUE(a->Warp({-5, 1.0f, 7}));
  EXPECT_NEAR(flatDistance(a->transform().position(), {-5, 0, 7}), 0, 0.01f);
  EXPECT_NEAR(a->transform().position().y, 0, 0.02f);
  EXPECT_FALSE(a->hasPath());
  Frames(30);
  EXPECT_NEAR(flatDistance(a->transform().position(), {-5, 0, 7}), 0, 0.01f);
  // A warp to a place too far from the mesh does more than return false: the agent is off the mesh
  // afterwards and does not stay on it at its last good spot.
  EXPECT_FALSE(a->Warp({0, 0, 90}));
  EXPECT_FALSE(a->isOnNavMesh());
}

TEST_F(AgentLife, AnObjectMovedByHandTakesItsAgentAlong) {
  // A nudge along the path, and a throw sideways from z = -3 to about z = 5. After either one the
  // agent must still reach the first goal, though SetDestination is not called again.
  for (const Vector3 jump : {Vector3(0.5f, 0, 0), Vector3(0, 0, 8)}) {
    SCOPED_TRACE(jump.z);
    bf::NavMeshAgent* a = Agent({-10, 0, -3});
    const Vector3 goal{10, 0, -3};
    a->SetDestination(goal);
    Frames(20);
    a->transform().setPosition(a->transform().position() + jump);
    Frames(1);
    // However the move is handled, the agent must end up in the crowd exactly once, neither lost
    // nor added a second time.
    EXPECT_EQ(nav().crowdAgentCount(), 1);
    EXPECT_TRUE(RunUntil([&] { return flatDistance(a->transform().position(), goal) < 0.1f; }, 60 * 15));
    // Removed before the next jump is tried, as the count above expects a crowd of one.
    bf::Destroy(&a->gameObject());
    Frames(1);
  }
}

// Between frames its object is moved a little (by hand, or by moving what it hangs from, or
// turned and moved back where it stood): the next frame walks on from where the object stands
// then, never from where the agent last put it.
TEST_F(AgentLife, AnAgentWalksOnFromWhereItsObjectWasMovedBetweenFrames) {
  enum class Move { Itself, ItsHolder, TurnedInPlace };
  for (const Move move : {Move::Itself, Move::ItsHolder, Move::TurnedInPlace}) {
    SCOPED_TRACE(static_cast<int>(move));
    bf::GameObject* holder = engine.CreateGameObject("Holder");
    bf::NavMeshAgent* a = Agent({-10, 0, -3});
    a->transform().SetParent(&holder->transform(), true);
    a->SetDestination({10, 0, -3});
    Frames(20);
    const Vector3 before = a->transform().position();
    // The shift is across the walk, which runs along x. In the check on z an agent that snapped
    // back to its own last position would be 0.6 m out, far over the 0.1 m allowed, while x shows
    // that the walk itself went on.
    const Vector3 shift = move == Move::TurnedInPlace ? Vector3(0) : Vector3(0, 0, 0.6f);
    switch (move) {
      case Move::Itself: a->transform().setPosition(before + shift); break;
      // Moving the holder changes where the agent's object is in the world but not its position
      // relative to its parent, so the change can't be seen in the object's local position.
      case Move::ItsHolder: holder->transform().setPosition(holder->transform().position() + shift); break;
      case Move::TurnedInPlace:
        a->transform().setRotation(glm::angleAxis(1.0f, bf::Vector3(0, 1, 0)) * a->transform().rotation());
        break;
    }
    Frames(1);
    const Vector3 after = a->transform().position();
    // One frame's walk along x from the moved spot.
    EXPECT_NEAR(after.z, before.z + shift.z, 0.1f);
    EXPECT_GT(after.x, before.x);
    // The upper bound keeps the step to a single frame's walk; making up for lost way with a jump
    // would break it.
    EXPECT_LT(after.x, before.x + 0.2f);
    bf::Destroy(holder);
    Frames(1);
  }
}

TEST_F(AgentLife, AnAgentFarFromTheMeshSaysSoOnceAndJoinsWhenBroughtNear) {
  // The log's recent lines outlive a single agent, so they are cleared to count only what this
  // test causes.
  bf::Debug::ClearRecent();
  bf::NavMeshAgent* a = Agent({0, 0, 90}, "Straggler");
  Frames(30);
  EXPECT_FALSE(a->isOnNavMesh());
  int lines = 0;
  // The comparison adds 1 for each line that has the quoted name in it. Thirty frames off the mesh
  // must give one such line, not thirty.
  for (const std::string& line : bf::Debug::RecentLines()) lines += line.find("'Straggler'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  a->transform().setPosition({0, 0, 5});
  Frames(1);
  EXPECT_TRUE(a->isOnNavMesh());
}

// The counterpart of the test above: the position is put right before any frame has run, so a
// warning given at creation would be too early.
TEST_F(AgentLife, AnAgentMovedOntoTheMeshRightAfterItWasMadeSaysNothing) {
  bf::Debug::ClearRecent();
  bf::NavMeshAgent* a = Agent({0, 0, 90}, "Recruit");  // made at the template's origin...
  a->transform().setPosition({3, 0, 3});               // ...and put in its cell at once
  Frames(1);
  EXPECT_TRUE(a->isOnNavMesh());
  for (const std::string& line : bf::Debug::RecentLines()) EXPECT_EQ(line.find("'Recruit'"), std::string::npos) << line;
}

TEST_F(AgentLife, SpeedSetWhileDisabledCountsWhenEnabledAgain) {
  // The stun: agent off, speed 0; the release: agent on, speed 12.
  bf::NavMeshAgent* a = Agent({-20, 0, 0});
  // At 1000 m/s² the agent reaches 12 m/s in 0.012 s, less than one frame, so the distance below
  // depends on the speed alone.
  a->acceleration = 1000;
  a->setEnabled(false);
  a->speed = 0;
  Frames(10);
  a->setEnabled(true);
  // The speed is set after the enabling, so the agent joins the crowd with speed 0 and must still
  // pick up the new value.
  a->speed = 12;
  a->SetDestination({20, 0, 0});
  Frames(31);
  // Thirty frames at 12 m/s make 6 m. One more frame to get going and half a metre of slack give
  // the 5.5 m; an agent still at speed 0 would stand at -20.
  EXPECT_GT(a->transform().position().x, -20 + 5.5f);
}

// Has no SetUp of its own, so each test chooses when the ground and the mesh come into being.
class AgentBeforeMesh : public navtest::NavFixture {};

TEST_F(AgentBeforeMesh, AgentsWaitForTheMeshAndThenGoWhereTheyWereSent) {
  bf::NavMeshAgent* a = Agent({-5, 0.3f, 0});
  // Without a mesh the order is accepted and kept pending, unlike that of a disabled agent, which
  // is refused.
  EXPECT_TRUE(a->SetDestination({5, 0, 0}));
  EXPECT_TRUE(a->pathPending());
  EXPECT_FALSE(a->isOnNavMesh());
  Frames(5);
  // The height of 0.3 must stay as well: nothing may pull the object to the ground before there is
  // a mesh to stand on.
  EXPECT_EQ(a->transform().position(), Vector3(-5, 0.3f, 0));
  Ground();  // built at the start of the next frame
  EXPECT_TRUE(RunUntil([&] { return flatDistance(a->transform().position(), {5, 0, 0}) < 0.1f; }, 60 * 10));
  EXPECT_FALSE(a->pathPending());
}

TEST_F(AgentBeforeMesh, ARebuiltMeshKeepsAgentsWalking) {
  Ground(40, 40);
  nav().BuildNavMesh();
  bf::NavMeshAgent* a = Agent({-10, 0, 0});
  a->SetDestination({10, 0, 0});
  Frames(30);
  ASSERT_TRUE(nav().BuildNavMesh());
  // Checked with no frame in between, so the agent has to be on the new mesh by the time
  // BuildNavMesh returns. It then finishes its walk without being given the destination again.
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(RunUntil([&] { return flatDistance(a->transform().position(), {10, 0, 0}) < 0.1f; }, 60 * 10));
}

}  // namespace
