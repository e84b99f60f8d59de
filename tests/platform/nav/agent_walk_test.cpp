// Agents on a real Recast/Detour mesh: walking, arriving, stopping, going round obstacles.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace {

using bf::Vector3;
using navtest::flatDistance;

// Each test lays its own ground, as sizes and obstacles differ. Tests that loop over several cases
// destroy their agents and run one frame at the end of each round, so that the next round's agents
// meet nobody left over.
class AgentWalk : public navtest::NavFixture {};

TEST_F(AgentWalk, WalksToItsDestinationAndStopsWithinTheStoppingDistance) {
  Ground();
  ASSERT_TRUE(nav().BuildNavMesh());
  for (float stopping : {0.0f, 1.5f, 4.0f}) {
    SCOPED_TRACE(stopping);
    bf::NavMeshAgent* a = Agent({-12, 0, -6});
    a->stoppingDistance = stopping;
    const Vector3 goal{10, 0, 8};
    ASSERT_TRUE(a->SetDestination(goal));
    // Zero velocity alone would also fit an agent that has not set off yet, so a path is asked for
    // too. This relies on an agent keeping its path after it has arrived.
    EXPECT_TRUE(RunUntil([&] { return a->hasPath() && a->velocity() == Vector3(0); }, 60 * 20));
    const float left = flatDistance(a->transform().position(), goal);
    EXPECT_LE(left, stopping + 0.1f);
    // With a stopping distance of 4 the agent must stand between 3.5 and 4.1 m from the goal. With
    // 0 this lower bound is negative and holds by itself.
    EXPECT_GE(left, stopping - 0.5f);  // it stopped, it did not walk on to the goal
    EXPECT_LE(a->remainingDistance(), stopping + 0.1f);
    const Vector3 standing = a->transform().position();
    Frames(60);
    EXPECT_LT(glm::distance(a->transform().position(), standing), 0.01f);
    // The destination stays the point that was given, not the nearer spot where the agent stopped.
    EXPECT_EQ(a->destination(), goal);
    bf::Destroy(&a->gameObject());
    Frames(1);
  }
}

TEST_F(AgentWalk, TurnsToFaceTheWayItWalks) {
  Ground();
  nav().BuildNavMesh();
  bf::NavMeshAgent* a = Agent({0, 0, 0});
  a->SetDestination({15, 0, 0});  // along +x; the object starts facing +z
  Frames(90);
  const Vector3 f = a->transform().forward();
  // The object starts with forward.x at 0; above 0.95 it faces within about 18 degrees of +x. The
  // check on y makes sure that it turned about the vertical only and did not tilt.
  EXPECT_GT(f.x, 0.95f);
  EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

TEST_F(AgentWalk, WalksRoundAnObstacleNeverThroughIt) {
  Ground(40, 40);
  // The wall covers x from -1 to 1 and z from -8 to 8, so the straight line from start to goal
  // runs through it and the agent has to go round an end.
  Box({0, 0, 0}, {2, 2, 16});  // a wall between start and goal
  ASSERT_TRUE(nav().BuildNavMesh());
  bf::NavMeshAgent* a = Agent({-8, 0, 1});
  const Vector3 goal{8, 0, -1};
  a->SetDestination(goal);
  float deepest = 0;
  const bool arrived = RunUntil([&] { return flatDistance(a->transform().position(), goal) < 0.2f; }, 60 * 30, [&] {
    const Vector3 p = a->transform().position();
    // How far inside the wall's footprint the agent's centre went, if at all.
    const float inside = std::min(1.0f - std::abs(p.x), 8.0f - std::abs(p.z));
    // A centre at (0.5, 3) gives min(0.5, 5) = 0.5 m inside; one at (-1.4, 3) gives min(-0.4, 5) =
    // -0.4, which is outside. As deepest starts at 0, outside frames leave it alone, and a single
    // frame inside fails the check at the end.
    deepest = std::max(deepest, inside);
  });
  EXPECT_TRUE(arrived);
  EXPECT_LE(deepest, 0.0f);
}

TEST_F(AgentWalk, FollowsADestinationThatMovesEveryFrame) {
  Ground(60, 60);
  nav().BuildNavMesh();
  bf::NavMeshAgent* hunter = Agent({-15, 0, 0});
  hunter->speed = 5;
  hunter->stoppingDistance = 1.5f;
  Vector3 prey{0, 0, -10};
  bool reached = RunUntil(
      [&] { return glm::distance(hunter->transform().position(), prey) <= 1.5f + 0.05f; }, 60 * 20, [&] {
        prey.z += 2.0f * navtest::kFrame;  // the prey walks away at 2 m/s
        // A new destination in every frame must not make the hunter start over each time, or it
        // would never close the gap.
        hunter->SetDestination(prey);
      });
  EXPECT_TRUE(reached);
  // The prey has walked more than 1 m, so at least half a second of chasing went by and the
  // condition did not hold from the start.
  EXPECT_GT(prey.z, -9.0f);
}

TEST_F(AgentWalk, TheLastDestinationGivenCounts) {
  Ground(40, 40);
  Box({0, 0, 0}, {2, 2, 16});
  nav().BuildNavMesh();
  // Near the first (the path's end slides there) and far from it (a new search), given in the
  // same frame, or while walking.
  for (const Vector3 shift : {Vector3(0, 0, 0.5f), Vector3(0, 0, -6)}) {
    for (int framesBetween : {0, 30}) {
      SCOPED_TRACE(testing::Message() << shift.z << " after " << framesBetween << " frames");
      bf::NavMeshAgent* a = Agent({-8, 0, 0});
      // Behind the wall, nearer to its +z end. Shifted by -6 the goal lies at z = -4, where the
      // shorter way from the start leads round the other end, so the first path can't simply be
      // extended.
      const Vector3 first{8, 0, 2};
      a->SetDestination(first);
      Frames(framesBetween);
      a->SetDestination(first + shift);
      EXPECT_TRUE(RunUntil([&] { return a->hasPath() && a->velocity() == Vector3(0); }, 60 * 20));
      // Even the smaller shift is 0.5 m, so an agent that stopped at the first destination would
      // miss this limit of 0.1 m.
      EXPECT_LT(flatDistance(a->transform().position(), first + shift), 0.1f);
      bf::Destroy(&a->gameObject());
      Frames(1);
    }
  }
}

TEST_F(AgentWalk, WalksAtItsSpeed) {
  Ground(80, 20);
  nav().BuildNavMesh();
  for (float speed : {2.0f, 6.0f, 12.0f}) {
    SCOPED_TRACE(speed);
    bf::NavMeshAgent* a = Agent({-35, 0, 0});
    a->speed = speed;
    a->acceleration = 1000;
    a->SetDestination({35, 0, 0});
    // Two frames to get going, which is enough at this acceleration: even 12 m/s takes only 0.012
    // s. The measured stretch then holds steady walking only.
    Frames(2);
    const float start = a->transform().position().x;
    Frames(60);
    // Sixty frames are one second, so the metres covered equal the speed: at 6 m/s, between 5.4
    // and 6.6 m. The way is 70 m long, so even the fastest agent is nowhere near its end.
    EXPECT_NEAR(a->transform().position().x - start, speed, 0.1f * speed);
    EXPECT_NEAR(glm::length(a->velocity()), speed, 0.05f * speed);
    bf::Destroy(&a->gameObject());
    Frames(1);
  }
}

TEST_F(AgentWalk, StoppedAgentStandsKeepsItsDestinationAndWalksOnWhenReleased) {
  Ground();
  nav().BuildNavMesh();
  bf::NavMeshAgent* a = Agent({-10, 0, 0});
  const Vector3 goal{10, 0, 0};
  a->SetDestination(goal);
  Frames(60);
  a->isStopped = true;
  // The stop is given one frame to take effect before the spot is noted that the agent must then
  // keep.
  Frames(1);
  const Vector3 halted = a->transform().position();
  // Shows that it had walked over a metre before the halt; otherwise standing still would prove
  // nothing.
  EXPECT_GT(halted.x, -9.0f);
  // Another agent walks straight through where it stands: it goes round, the stopped one stays.
  bf::NavMeshAgent* passer = Agent({halted.x, 0, -6}, "Passer");
  passer->SetDestination({halted.x, 0, 6});
  Frames(60 * 6);
  EXPECT_LT(glm::distance(a->transform().position(), halted), 0.01f);
  EXPECT_EQ(a->velocity(), Vector3(0));
  EXPECT_EQ(a->destination(), goal);
  // A stop is a pause: path and destination are kept, and clearing isStopped is enough to walk on
  // without another SetDestination.
  EXPECT_TRUE(a->hasPath());
  EXPECT_GT(passer->transform().position().z, 5.0f);

  a->isStopped = false;
  EXPECT_TRUE(RunUntil([&] { return flatDistance(a->transform().position(), goal) < 0.1f; }, 60 * 10));
}

TEST_F(AgentWalk, TwoAgentsWalkingAtEachOtherPassWithoutOverlapping) {
  Ground();
  nav().BuildNavMesh();
  // Without avoidance (separation alone) two agents meeting exactly head-on push against each
  // other for good; every avoidance quality steps aside.
  for (auto avoidance : {bf::ObstacleAvoidanceType::LowQualityObstacleAvoidance, bf::ObstacleAvoidanceType::MedQualityObstacleAvoidance,
                         bf::ObstacleAvoidanceType::HighQualityObstacleAvoidance}) {
    SCOPED_TRACE(static_cast<int>(avoidance));
    bf::NavMeshAgent* a = Agent({-8, 0, 0}, "A");
    bf::NavMeshAgent* b = Agent({8, 0, 0}, "B");
    for (bf::NavMeshAgent* x : {a, b}) x->obstacleAvoidanceType = avoidance;
    a->SetDestination({8, 0, 0});
    b->SetDestination({-8, 0, 0});
    // Starts above any gap that can occur, since the two set out 16 m apart, so the first frame
    // replaces it.
    float closest = 100;
    const bool swapped = RunUntil(
        [&] { return a->transform().position().x > 7.5f && b->transform().position().x < -7.5f; }, 60 * 30,
        [&] { closest = std::min(closest, flatDistance(a->transform().position(), b->transform().position())); });
    EXPECT_TRUE(swapped);
    EXPECT_GE(closest, 0.9f);  // two radii of 0.5, give or take the crowd's soft collisions
    for (bf::NavMeshAgent* x : {a, b}) bf::Destroy(&x->gameObject());
    Frames(1);
  }
}

TEST_F(AgentWalk, AnAgentWalkingBesideAnotherStillStepsRoundOneComingAtIt) {
  Ground();
  nav().BuildNavMesh();
  // The companion keeps pace a little to the side: the walker closes on nobody until the one
  // coming the other way is near.
  bf::NavMeshAgent* walker = Agent({-8, 0, 0}, "Walker");
  // With radii of 0.5 this leaves 0.6 m between the two bodies: near enough to be a neighbour all
  // the way, but not touching.
  bf::NavMeshAgent* companion = Agent({-8, 0, 1.6f}, "Companion");
  bf::NavMeshAgent* oncoming = Agent({8, 0, 0}, "Oncoming");
  walker->SetDestination({8, 0, 0});
  companion->SetDestination({8, 0, 1.6f});
  oncoming->SetDestination({-8, 0, 0});
  float closest = 100;
  const bool passed = RunUntil(
      [&] { return walker->transform().position().x > 7.5f && oncoming->transform().position().x < -7.5f; }, 60 * 30,
      [&] {
        // Both are measured against the oncoming agent only; the distance between walker and
        // companion is not part of this test.
        for (bf::NavMeshAgent* x : {walker, companion})
          closest = std::min(closest, flatDistance(x->transform().position(), oncoming->transform().position()));
      });
  EXPECT_TRUE(passed);
  EXPECT_GE(closest, 0.9f);
}

TEST_F(AgentWalk, TimeScaleZeroFreezesAgents) {
  Ground();
  nav().BuildNavMesh();
  bf::NavMeshAgent* a = Agent({-10, 0, 0});
  a->SetDestination({10, 0, 0});
  Frames(30);
  const Vector3 before = a->transform().position();
  bf::Time::setTimeScale(0);
  Frames(120);
  // Compared exactly: at scale 0 a frame may not move the agent even slightly, though it was in
  // full walk when time stopped.
  EXPECT_EQ(a->transform().position(), before);
  bf::Time::setTimeScale(1);
  Frames(30);
  EXPECT_GT(a->transform().position().x, before.x + 0.5f);
}

TEST_F(AgentWalk, ADestinationFarFromTheMeshIsRefused) {
  Ground(20, 20);
  nav().BuildNavMesh();
  bf::NavMeshAgent* a = Agent({0, 0, 0});
  // The ground ends at z = 10, 50 m short of this point. With a mesh in place the answer comes at
  // once, and the checks below see that no request is left pending.
  EXPECT_FALSE(a->SetDestination({0, 0, 60}));
  Frames(10);
  EXPECT_FALSE(a->hasPath());
  EXPECT_FALSE(a->pathPending());
  // The agent was made at the origin, so the length of its position is the distance it has moved.
  EXPECT_LT(glm::length(a->transform().position()), 0.01f);
}

TEST_F(AgentWalk, ALargeArmyAllWalks) {
  Ground(80, 80);
  nav().BuildNavMesh();
  std::vector<bf::NavMeshAgent*> army;
  for (int i = 0; i < 150; ++i) {
    // Ten rows of fifteen, 1.5 m apart: agent 0 stands at (-30, -30) and agent 149, in column 14
    // of row 9, at (-9, -16.5).
    army.push_back(Agent({-30.0f + static_cast<float>(i % 15) * 1.5f, 0, -30.0f + static_cast<float>(i / 15) * 1.5f}));
    army.back()->SetDestination({25, 0, 25});
  }
  EXPECT_EQ(nav().crowdAgentCount(), 150);
  EXPECT_GE(nav().crowdCapacity(), 150);
  Frames(60 * 3);
  // Even the nearest agent has over 53 m to go and would need almost 18 m/s to arrive in these
  // three seconds. So each one must still be walking, and one standing still was left out or is
  // stuck.
  for (bf::NavMeshAgent* a : army) EXPECT_TRUE(a->hasPath() && glm::length(a->velocity()) > 0.5f);
}

}  // namespace
