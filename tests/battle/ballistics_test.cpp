/*
 * Checks the launch solver by flying its answers: each velocity goes into a separate falling-body
 * formula, and the landing point must match the target. Three shots, two downhill and one uphill,
 * run through both the fixed-angle and the fixed-speed solutions. The remaining tests fix what
 * callers receive at the limits, where no arc exists or the direction is undefined.
 */
#include "battle/ballistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Positive; LandingPoint applies the minus sign itself.
constexpr float g = 9.81f;

// Where a shot from start with velocity v crosses the height of end, on its way down.
bf::Vector3 LandingPoint(const bf::Vector3& start, const bf::Vector3& v, float endY) {
  const float a = -0.5f * g, b = v.y, c = start.y - endY;
  // As a is negative, subtracting the root gives the later crossing, the one on the way down. With
  // v.y at 10 and equal heights, t is -20 / -9.81, about 2.04 s. A shot that never gets that high
  // gives NaN, which fails the checks.
  const float t = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
  return start + bf::Vector3(v.x * t, 0, v.z * t);
}

struct Shot {
  bf::Vector3 start, end;
};
void PrintTo(const Shot& s, std::ostream* out) {
  *out << "from " << s.start.x << "," << s.start.y << "," << s.start.z << " to " << s.end.x << "," << s.end.y
       << "," << s.end.z;
}
// Up- or downhill, and how far the target lies over the ground.
std::string ShotName(const Shot& s) {
  // The second target is 25 across and 15 deep, so its distance is 29.15 and its test is named
  // DownhillOver29m.
  const float across = std::hypot(s.end.x - s.start.x, s.end.z - s.start.z);
  return (s.end.y > s.start.y ? "UphillOver" : "DownhillOver") + std::to_string(std::lround(across)) + "m";
}

class BallisticsTest : public ::testing::TestWithParam<Shot> {};

TEST_P(BallisticsTest, VelocityForAngleLandsOnTheTarget) {
  const Shot s = GetParam();
  bf::Vector3 v;
  ASSERT_TRUE(ballistics::VelocityForAngle(s.start, s.end, 45, g, v));
  const bf::Vector3 landed = LandingPoint(s.start, v, s.end.y);
  EXPECT_NEAR(landed.x, s.end.x, 1e-2f);
  EXPECT_NEAR(landed.z, s.end.z, 1e-2f);
}

TEST_P(BallisticsTest, BothArcsAtOneSpeedLandOnTheTarget) {
  const Shot s = GetParam();
  bf::Vector3 low, high;
  ASSERT_TRUE(ballistics::VelocitiesForSpeed(s.start, s.end, 30, g, low, high));
  for (const bf::Vector3& v : {low, high}) {
    EXPECT_NEAR(glm::length(v), 30, 1e-3f);
    const bf::Vector3 landed = LandingPoint(s.start, v, s.end.y);
    EXPECT_NEAR(landed.x, s.end.x, 2e-2f);
    EXPECT_NEAR(landed.z, s.end.z, 2e-2f);
  }
  // At equal speed the flatter arc has the smaller upward part, so this catches swapped results.
  EXPECT_LT(low.y, high.y);
}

INSTANTIATE_TEST_SUITE_P(Targets, BallisticsTest,
                         ::testing::Values(Shot{{0, 1, 0}, {20, 0, 0}}, Shot{{5, 8, -3}, {-20, 7.9f, 12}},
                                           Shot{{0, 0, 0}, {0, 3, 30}}),
                         [](const auto& info) { return ShotName(info.param); });

TEST(BallisticsLimits, OutOfReachAnswersNoSolution) {
  // Starting from 1 shows that a failed call writes zeros rather than leaving the outputs alone.
  float low = 1, high = 1;
  EXPECT_FALSE(ballistics::AnglesForSpeed({0, 0, 0}, {500, 0, 0}, 10, g, low, high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
  bf::Vector3 a, b;
  EXPECT_FALSE(ballistics::VelocitiesForSpeed({0, 0, 0}, {500, 0, 0}, 10, g, a, b));
  EXPECT_EQ(a, bf::Vector3(0, 0, 0));
}

// Start and target share x and z, so there is no direction over the ground. The call still answers
// true, with both velocities overwritten by zero.
TEST(BallisticsLimits, TargetStraightAboveGivesZeroVelocities) {
  bf::Vector3 a{1, 1, 1}, b{1, 1, 1};
  EXPECT_TRUE(ballistics::VelocitiesForSpeed({2, 0, 2}, {2, 5, 2}, 20, g, a, b));
  EXPECT_EQ(a, bf::Vector3(0, 0, 0));
  EXPECT_EQ(b, bf::Vector3(0, 0, 0));
}

TEST(BallisticsLimits, AngleTooFlatToClimbToTheTargetHasNoVelocity) {
  bf::Vector3 v;
  // A straight line at 30 degrees has climbed only about 5.8 after 10, and gravity bends the path
  // below it, so no speed reaches a height of 20.
  EXPECT_FALSE(ballistics::VelocityForAngle({0, 0, 0}, {10, 20, 0}, 30, g, v));
  EXPECT_FALSE(ballistics::VelocityForAngle({0, 0, 0}, {0, 0, 0}, 30, g, v))
      << "no distance, no finite solution";
}

TEST(BallisticsLimits, FarthestReachIsFortyFiveDegreesOnFlatGround) {
  float angle = 0;
  const float reach = ballistics::FarthestReach({0, 0, 0}, 0, 20, g, angle);
  // On level ground the reach is speed squared over g, here 400 / 9.81 or about 40.8.
  EXPECT_NEAR(reach, 400 / g, 1e-3f);
  EXPECT_NEAR(angle, 45, 1e-3f);
  // From higher up the best angle is flatter and the reach longer.
  const float fromAbove = ballistics::FarthestReach({0, 10, 0}, 0, 20, g, angle);
  EXPECT_GT(fromAbove, reach);
  EXPECT_LT(angle, 45);
  // At speed 5 a shot rises at most about 1.3, so from -100 it never meets height 0; -1 marks
  // that.
  EXPECT_EQ(ballistics::FarthestReach({0, -100, 0}, 0, 5, g, angle), -1);
  EXPECT_EQ(angle, 0);
}

}  // namespace
