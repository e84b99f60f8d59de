// The crowd's own steering: agents that cross each other's way arrive and end up apart, a stopped
// agent is a post the others go round, a wall cut into the mesh is walked round, and a run is the
// same to the bit however many battlefields the process stepped before.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "nav_fixture.h"

namespace {

using bf::Vector3;
using navtest::flatDistance;

struct Layout {
  const char* name;
  std::vector<Vector3> starts, goals;
};
void PrintTo(const Layout& c, std::ostream* out) { *out << c.name; }

// Two lines of agents that change places, walking through each other.
Layout SwappingLines() {
  Layout l{"SwappingLines", {}, {}};
  for (int k = 0; k < 6; ++k) {
    const float z = -6.0f + 2.4f * static_cast<float>(k);
    l.starts.push_back({-8, 0, z});
    l.goals.push_back({8, 0, z});
    l.starts.push_back({8, 0, z + 0.6f});
    l.goals.push_back({-8, 0, z + 0.6f});
  }
  return l;
}
// A ring of agents each sent to the point opposite: they all meet in the middle.
Layout CrossingRing() {
  Layout l{"CrossingRing", {}, {}};
  constexpr int kAgents = 10;
  for (int k = 0; k < kAgents; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / kAgents;
    const Vector3 p{9 * std::cos(a), 0, 9 * std::sin(a)};
    l.starts.push_back(p);
    l.goals.push_back(-p);
  }
  return l;
}
// A tight block that walks on to a wider one: it has to spread out on the way.
Layout BlockSpreadingOut() {
  Layout l{"BlockSpreadingOut", {}, {}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      l.starts.push_back({-10 + 1.1f * static_cast<float>(c), 0, -2 + 1.1f * static_cast<float>(r)});
      l.goals.push_back({6 + 2.0f * static_cast<float>(c), 0, -3 + 2.0f * static_cast<float>(r)});
    }
  return l;
}

class CrowdArrival : public navtest::NavFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(CrowdArrival, EveryAgentArrivesAndNoneOverlapOnceSettled) {
  const Layout& layout = GetParam();
  Ground(40, 40);
  ASSERT_TRUE(nav().BuildNavMesh());
  std::vector<bf::NavMeshAgent*> agents;
  for (size_t k = 0; k < layout.starts.size(); ++k) {
    agents.push_back(Agent(layout.starts[k]));
    agents.back()->radius = 0.45f;
    agents.back()->stoppingDistance = 0.1f;
    ASSERT_TRUE(agents.back()->SetDestination(layout.goals[k]));
  }
  const bool settled = RunUntil(
      [&] {
        for (bf::NavMeshAgent* a : agents)
          if (!a->hasPath() || a->velocity() != Vector3(0)) return false;
        return true;
      },
      60 * 30);
  if (!settled) {
    std::string still;
    for (size_t k = 0; k < agents.size(); ++k)
      if (!agents[k]->hasPath() || agents[k]->velocity() != Vector3(0))
        still += " " + std::to_string(k) + " (" + std::to_string(agents[k]->remainingDistance()) + " m left)";
    FAIL() << "still walking:" << still;
  }
  Frames(30);
  for (size_t k = 0; k < agents.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_LE(flatDistance(agents[k]->transform().position(), layout.goals[k]), 0.6f);
    for (size_t m = k + 1; m < agents.size(); ++m)
      EXPECT_GE(flatDistance(agents[k]->transform().position(), agents[m]->transform().position()), 0.9f - 0.02f)
          << "agents " << k << " and " << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CrowdArrival, ::testing::Values(SwappingLines(), CrossingRing(), BlockSpreadingOut()),
                         [](const auto& info) { return std::string(info.param.name); });

class CrowdSteering : public navtest::NavFixture {};

TEST_F(CrowdSteering, AStoppedAgentIsNotPushedByACrowdWalkingThroughIt) {
  Ground(40, 40);
  ASSERT_TRUE(nav().BuildNavMesh());
  bf::NavMeshAgent* post = Agent({0, 0, 0}, "Post");
  post->isStopped = true;
  Frames(1);
  const Vector3 at = post->transform().position();
  // A column aimed straight at it, without avoidance: only the pushing keeps them off it.
  std::vector<bf::NavMeshAgent*> column;
  for (int k = 0; k < 8; ++k) {
    column.push_back(Agent({-6.0f - 1.2f * static_cast<float>(k), 0, 0.05f * static_cast<float>(k % 3)}));
    column.back()->obstacleAvoidanceType = bf::ObstacleAvoidanceType::NoObstacleAvoidance;
    column.back()->SetDestination({8, 0, 0});
  }
  float closest = 100;
  RunUntil([] { return false; }, 60 * 12, [&] {
    for (bf::NavMeshAgent* a : column)
      closest = std::min(closest, flatDistance(a->transform().position(), post->transform().position()));
  });
  EXPECT_EQ(post->transform().position(), at);
  EXPECT_GE(closest, 1.0f - 0.1f);  // never deeper than a step into it
  for (bf::NavMeshAgent* a : column) EXPECT_GT(a->transform().position().x, 5.0f);
}

TEST_F(CrowdSteering, WalksRoundAWallCutIntoTheMeshToTheFarSide) {
  Ground(40, 40);
  Box({0, 0, 2}, {1, 2, 24});  // a wall across the way from z = -10 to z = 14
  ASSERT_TRUE(nav().BuildNavMesh());
  bf::NavMeshAgent* a = Agent({-6, 0, 0});
  const Vector3 goal{6, 0, 0};
  ASSERT_TRUE(a->SetDestination(goal));
  bool roundAnEnd = false;
  bool insideWall = false;
  const bool arrived = RunUntil([&] { return a->hasPath() && a->velocity() == Vector3(0); }, 60 * 30, [&] {
    const Vector3 p = a->transform().position();
    roundAnEnd |= p.z < -10 || p.z > 14;
    insideWall |= std::abs(p.x) < 0.5f && p.z > -10 && p.z < 14;
  });
  ASSERT_TRUE(arrived);
  EXPECT_LT(flatDistance(a->transform().position(), goal), 0.1f);
  EXPECT_FALSE(insideWall);
  EXPECT_TRUE(roundAnEnd);
  EXPECT_NEAR(a->transform().position().y, 0, 0.05f);
}

class CrowdDeterminism : public navtest::NavFixture {
 protected:
  // A small battle of agents: two groups crossing, one chasing a moving point, one stopped.
  std::vector<Vector3> Skirmish() {
    std::vector<bf::NavMeshAgent*> agents;
    for (int k = 0; k < 12; ++k) {
      const float z = -7.0f + 1.3f * static_cast<float>(k);
      agents.push_back(Agent({-9.0f + 0.3f * static_cast<float>(k % 2), 0, z}));
      agents.back()->SetDestination({9, 0, -z * 0.5f});
      agents.push_back(Agent({9, 0, z + 0.4f}));
      agents.back()->SetDestination({-9, 0, z});
    }
    agents[3]->isStopped = true;
    Vector3 prey{0, 0, -12};
    for (int frame = 0; frame < 60 * 6; ++frame) {
      prey.z += 3.0f * navtest::kFrame;
      agents[5]->SetDestination(prey);
      engine.Step(navtest::kFrame);
    }
    std::vector<Vector3> out;
    for (bf::NavMeshAgent* a : agents) {
      out.push_back(a->transform().position());
      out.push_back(a->velocity());
    }
    return out;
  }

};

TEST_F(CrowdDeterminism, ARunGivesTheSamePositionsToTheBitAfterAnyNumberOfEarlierBattlefields) {
  std::vector<std::vector<Vector3>> runs;
  for (int earlier = 0; earlier < 3; ++earlier) {
    // Each run on a fresh battlefield, after `earlier` other battlefields came and went.
    for (int k = 0; k < earlier; ++k) {
      auto scene = std::make_unique<bf::Scene>("Elsewhere");
      engine.ReplaceActiveScene(std::move(scene));
      Ground(30 + 5.0f * static_cast<float>(k), 30);
      for (int m = 0; m < 5 + k; ++m) Agent({static_cast<float>(m), 0, 2})->SetDestination({-5, 0, -5});
      Frames(20 + k);
    }
    engine.ReplaceActiveScene(std::make_unique<bf::Scene>("Battlefield"));
    Ground(40, 40);
    Box({0, 0, 4}, {2, 2, 5});
    ASSERT_TRUE(nav().BuildNavMesh());
    runs.push_back(Skirmish());
  }
  for (size_t r = 1; r < runs.size(); ++r) {
    ASSERT_EQ(runs[r].size(), runs[0].size());
    for (size_t k = 0; k < runs[0].size(); ++k) {
      SCOPED_TRACE(testing::Message() << "run " << r << ", value " << k);
      // Exact: the same arithmetic on the same numbers, not merely close.
      EXPECT_EQ(runs[r][k].x, runs[0][k].x);
      EXPECT_EQ(runs[r][k].y, runs[0][k].y);
      EXPECT_EQ(runs[r][k].z, runs[0][k].z);
    }
  }
}

}  // namespace
