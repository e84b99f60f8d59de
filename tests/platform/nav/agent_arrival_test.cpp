// An agent sent to a point arrives: it stops within its stopping distance in about the time its
// speed needs for the way, and does not creep up on the end of its path.
//
// DetourCrowd brakes an agent over the last two radii of its path, its speed falling in
// proportion to the distance left, so an agent left to the crowd would approach its end for ever.
// An agent whose stopping distance is at least two radii (every unit's is) must arrive at full
// speed; one with a shorter stopping distance brakes over those two radii and must still stop
// within a few of the crowd's braking time constants (two radii over its speed). Either way it
// stops at its stopping distance, or 5 cm from the goal without one, and walks no closer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "nav_fixture.h"

namespace {

using bf::Vector3;
using navtest::flatDistance;

// An agent without a stopping distance counts as arrived this close to its goal.
constexpr float kArrivesWithin = 0.05f;

struct Approach {
  const char* name;
  float radius, speed, acceleration, stoppingDistance;
};
void PrintTo(const Approach& c, std::ostream* out) { *out << c.name; }

class AgentArrival : public navtest::NavFixture, public ::testing::WithParamInterface<Approach> {
 protected:
  static constexpr float kWay = 30;
  const Vector3 start{-kWay / 2, 0, 0};
  const Vector3 goal{kWay / 2, 0, 0};
};

bool BrakesBeforeItStops(const Approach& c) { return c.stoppingDistance < 2 * c.radius; }

TEST_P(AgentArrival, ArrivesInTheTimeItsSpeedNeedsWithoutCreeping) {
  const Approach& c = GetParam();
  Ground(60, 20);
  ASSERT_TRUE(nav().BuildNavMesh());
  bf::NavMeshAgent* a = Agent(start);
  a->radius = c.radius;
  a->speed = c.speed;
  a->acceleration = c.acceleration;
  a->stoppingDistance = c.stoppingDistance;
  ASSERT_TRUE(a->SetDestination(goal));

  // The way at full speed, the time lost getting up to speed, and (for a short stopping
  // distance) four of the crowd's braking time constants; a little over for the frame steps.
  const float walk = (kWay - c.stoppingDistance) / c.speed + c.speed / (2 * c.acceleration);
  const float braking = BrakesBeforeItStops(c) ? 4 * (2 * c.radius / c.speed) : 0.0f;
  const float allowed = walk + braking + 0.25f;

  int frames = 0;
  float slowest = INFINITY;         // over the metre before the stopping point
  float closestWalking = INFINITY;  // to the goal, in a frame that ended with the agent walking
  int framesInLastMetre = 0;
  Vector3 before = a->transform().position();
  const bool arrived = RunUntil(
      [&] { return a->hasPath() && a->velocity() == Vector3(0); }, static_cast<int>(3 * allowed / navtest::kFrame),
      [&] {
        ++frames;
        const Vector3 now = a->transform().position();
        const float left = flatDistance(now, goal);
        if (a->velocity() != Vector3(0)) closestWalking = std::min(closestWalking, left);
        if (left > c.stoppingDistance + 0.05f && left <= c.stoppingDistance + 1.0f &&
            a->velocity() != Vector3(0)) {
          ++framesInLastMetre;
          slowest = std::min(slowest, flatDistance(now, before) / navtest::kFrame);
        }
        before = now;
      });
  const float seconds = static_cast<float>(frames) * navtest::kFrame;
  ASSERT_TRUE(arrived) << "still walking after " << seconds << " s, "
                       << flatDistance(a->transform().position(), goal) << " m from the goal with "
                       << a->remainingDistance() << " m of path left";
  EXPECT_LE(seconds, allowed);
  EXPECT_LE(a->remainingDistance(), c.stoppingDistance + 0.1f);
  EXPECT_LE(flatDistance(a->transform().position(), goal), c.stoppingDistance + 0.1f);
  // It stopped once it was close enough instead of edging on toward the goal.
  EXPECT_GE(closestWalking, std::max(c.stoppingDistance, kArrivesWithin) - 0.005f);

  if (!BrakesBeforeItStops(c)) {
    // It covers the last metre at its speed and stops there: no slowing down into the end.
    EXPECT_GT(framesInLastMetre, 0);
    EXPECT_GE(slowest, 0.9f * c.speed);
    EXPECT_LE(static_cast<float>(framesInLastMetre) * navtest::kFrame, 1.0f / c.speed + 2 * navtest::kFrame);
  }

  // Arrived means standing: no crawl toward the goal afterwards.
  const Vector3 standing = a->transform().position();
  const float remaining = a->remainingDistance();
  Frames(60);
  EXPECT_LT(flatDistance(a->transform().position(), standing), 0.01f);
  EXPECT_NEAR(a->remainingDistance(), remaining, 0.01f);
  EXPECT_EQ(a->velocity(), Vector3(0));
}

// Units of the game (their legs as their templates set them), and plain agents whose stopping
// distance lies inside the crowd's braking.
INSTANTIATE_TEST_SUITE_P(Agents, AgentArrival,
                         ::testing::Values(Approach{"Swordsman", 0.45f, 4.5f, 20, 1.6f},
                                           Approach{"Warlord", 0.75f, 2.8f, 20, 2.2f},
                                           Approach{"Bowman", 0.45f, 4.0f, 20, 14},
                                           Approach{"NoStoppingDistance", 0.5f, 3.5f, 8, 0},
                                           Approach{"StoppingInsideTheBraking", 0.5f, 3.5f, 8, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
