// The way a battle unit uses its agent: enable it, clear the stopped flag, set the target's
// position as destination every frame, and stop running (agent off) once the straight distance to
// the target is within the stopping distance.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace {

using bf::Vector3;

struct Runner : bf::Component {
  bf::NavMeshAgent* agent = nullptr;
  bf::Transform* target = nullptr;
  bool reached = false;
  void Start() override {
    agent = GetComponent<bf::NavMeshAgent>();
    agent->setEnabled(true);
    agent->isStopped = false;
  }
  void Update() override {
    if (reached) return;
    if (agent->enabled()) agent->SetDestination(target->position());
    if (glm::distance(target->position(), transform().position()) <= agent->stoppingDistance) {
      reached = true;
      agent->setEnabled(false);
    }
  }
};

struct Target {
  const char* name;
  Vector3 at;
  Vector3 walk;  // the target's own velocity
};
void PrintTo(const Target& c, std::ostream* out) { *out << c.name; }

class UnitRun : public navtest::NavFixture, public ::testing::WithParamInterface<Target> {};

TEST_P(UnitRun, ReachesItsTargetWithinTheStoppingDistanceAndStaysThere) {
  const Target& t = GetParam();
  Ground(40, 40);
  Box({5, 0, 0}, {2, 2, 6});
  ASSERT_TRUE(nav().BuildNavMesh());
  bf::GameObject* prey = engine.CreateGameObject("Enemy");
  prey->transform().setPosition(t.at);
  bf::NavMeshAgent* agent = Agent({-12, 0, 3});
  agent->setEnabled(false);  // the unit's start-up turns it off until it runs
  agent->stoppingDistance = 1.5f;
  auto* runner = agent->gameObject().AddComponent<Runner>();
  runner->target = &prey->transform();
  const bool reached = RunUntil([&] { return runner->reached; }, 60 * 20, [&] {
    prey->transform().setPosition(prey->transform().position() + t.walk * navtest::kFrame);
  });
  const Vector3 p = agent->transform().position();
  ASSERT_TRUE(reached) << "stood at (" << p.x << ", " << p.y << ", " << p.z << ") with "
                       << agent->remainingDistance() << " m of path left";
  EXPECT_FALSE(agent->isOnNavMesh());
  const Vector3 stand = agent->transform().position();
  EXPECT_LE(glm::distance(stand, prey->transform().position()), 1.5f + 0.05f);
  Frames(30);
  EXPECT_EQ(agent->transform().position(), stand);
}

INSTANTIATE_TEST_SUITE_P(Targets, UnitRun,
                         ::testing::Values(Target{"Open", {10, 0, 8}, {0, 0, 0}},
                                           Target{"BehindTheRock", {6.3f, 0, 0}, {0, 0, 0}},
                                           Target{"AtTheGroundsEdge", {19.9f, 0, -19.9f}, {0, 0, 0}},
                                           Target{"WalkingAway", {0, 0, -8}, {0.8f, 0, -0.3f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
