// Agents on a real Recast/Detour mesh: walking, arriving, stopping, going round obstacles.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace {

using bf::Vector3;
using navtest::flatDistance;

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
    EXPECT_TRUE(RunUntil([&] { return a->hasPath() && a->velocity() == Vector3(0); }, 60 * 20));
    const float left = flatDistance(a->transform().position(), goal);
    EXPECT_LE(left, stopping + 0.1f);
    EXPECT_GE(left, stopping - 0.5f);  // it stopped, it did not walk on to the goal
    EXPECT_LE(a->remainingDistance(), stopping + 0.1f);
    const Vector3 standing = a->transform().position();
    Frames(60);
    EXPECT_LT(glm::distance(a->transform().position(), standing), 0.01f);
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
  EXPECT_GT(f.x, 0.95f);
  EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

}  // namespace
