// Transforms: poses through the hierarchy, Euler angles, sibling order, paths, look-at.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace {

constexpr float kEps = 1e-4f;

void expectNear(const bf::Vector3& a, const bf::Vector3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public ::testing::Test {
 protected:
  bf::Engine engine;
  bf::GameObject* make(const char* name, bf::Transform* parent = nullptr) { return engine.CreateGameObject(name, parent); }
};

// The last step runs the other way: world (10, 5, 0) less the parent's (10, 0, 0) is (0, 5, 0),
// which the turn about y leaves alone and the scale of 2 halves to 2.5.
TEST_F(Transforms, WorldPoseComposesThroughParents) {
  auto* parent = make("parent");
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  auto* child = make("child", &parent->transform());
  child->transform().setLocalPosition({0, 0, 1});
  // +z of the parent points along world +x after a 90° turn about y; scale doubles the offset.
  expectNear(child->transform().position(), {12, 0, 0});
  expectNear(child->transform().forward(), {1, 0, 0});
  child->transform().setPosition({10, 5, 0});
  expectNear(child->transform().localPosition(), {0, 2.5f, 0});
}

// By default the local pose is recomputed so that the object stays where it was in the world. With
// false the local values are kept as they are, and with no parent they become the world pose.
TEST_F(Transforms, SetParentKeepsTheWorldPoseUnlessAskedNot) {
  auto* a = make("a");
  a->transform().setPosition({5, 0, 0});
  a->transform().setEulerAngles({0, 45, 0});
  auto* b = make("b");
  b->transform().setPosition({1, 2, 3});
  b->transform().SetParent(&a->transform());
  expectNear(b->transform().position(), {1, 2, 3});
  b->transform().SetParent(nullptr, false);
  expectNear(b->transform().position(), b->transform().localPosition());
  EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
  const bf::Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 45, 5}, {80, 180, 0}, {0, 0, 90}};
  for (const auto& e : cases) {
    const bf::Quaternion q = bf::QuaternionFromEuler(e);
    const bf::Quaternion back = bf::QuaternionFromEuler(bf::EulerFromQuaternion(q));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    // The angles must also come back as given, within 0 to 360: 350 stays 350 and does not turn
    // into -10. The tolerance is wider because these are degrees.
    expectNear(bf::EulerFromQuaternion(q), e, 1e-2f);
  }
}

// Pitch first takes +z to -y, and the yaw about y then leaves it there. In the opposite order yaw
// would give +x, which a pitch about x cannot move.
TEST_F(Transforms, EulerOrderIsZThenXThenY) {
  // Yaw 90 then pitch down 90 would point forward straight down whatever the yaw.
  const bf::Quaternion q = bf::QuaternionFromEuler({90, 90, 0});
  expectNear(q * bf::kForward, {0, -1, 0});
  const bf::Quaternion yawOnly = bf::QuaternionFromEuler({0, 90, 0});
  expectNear(yawOnly * bf::kRight, {0, 0, -1});
}

// The direction is (4, 5, 1) - (1, 1, 1) = (3, 4, 0), or (0.6, 0.8, 0) once normalised. The cross
// product checks that the three axes are perpendicular and keep their handedness.
TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
  auto* o = make("o");
  o->transform().setPosition({1, 1, 1});
  o->transform().LookAt(bf::Vector3(4, 5, 1));
  expectNear(o->transform().forward(), glm::normalize(bf::Vector3(3, 4, 0)));
  expectNear(glm::cross(o->transform().forward(), o->transform().right()), o->transform().up());
  o->transform().LookAt(bf::Vector3(1, -10, 1));  // straight down: still a valid rotation
  expectNear(o->transform().forward(), {0, -1, 0});
}

// The children go from A B C to C A B, then C B A, and back to C A B when 99 is clamped to 2.
// Transform::Find takes a path relative to the transform, while FindPath and GameObject::Find
// start with the root's own name.
TEST_F(Transforms, SiblingOrderAndPaths) {
  auto* root = make("Canvas");
  auto* a = make("A", &root->transform());
  auto* b = make("B", &root->transform());
  auto* c = make("C", &root->transform());
  EXPECT_EQ(c->transform().GetSiblingIndex(), 2);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &c->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  a->transform().SetAsLastSibling();
  EXPECT_EQ(root->transform().GetChild(2), &a->transform());
  b->transform().SetSiblingIndex(99);  // clamped
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
  auto* deep = make("Start", &b->transform());
  EXPECT_EQ(root->transform().Find("B/Start"), &deep->transform());
  EXPECT_EQ(root->transform().Find("B/Nope"), nullptr);
  EXPECT_EQ(engine.activeScene().FindPath("Canvas/B/Start"), deep);
  EXPECT_EQ(bf::GameObject::Find("Canvas/B/Start"), deep);
  EXPECT_TRUE(deep->transform().IsChildOf(root->transform()));
}

// Accepting this would make a loop of parents, so the call must leave both links as they were.
TEST_F(Transforms, ReparentingUnderADescendantIsRefused) {
  auto* a = make("a");
  auto* b = make("b", &a->transform());
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
  bf::Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) first.push_back(bf::Random::Range(-1.0f, 1.0f));
  bf::Random::InitState(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(bf::Random::Range(-1.0f, 1.0f), first[static_cast<size_t>(i)]);
  bool sawLow = false, sawHigh = false;
  // Whole-number ranges exclude the upper bound, so 3 to 7 gives 3, 4, 5 and 6, and both ends must
  // turn up. Float ranges may reach their upper bound.
  for (int i = 0; i < 10000; ++i) {
    const int v = bf::Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawLow |= v == 3;
    sawHigh |= v == 6;
    const float f = bf::Random::Range(0.15f, 1.0f);
    ASSERT_GE(f, 0.15f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty whole-number range gives its lower bound.
  EXPECT_EQ(bf::Random::Range(5, 5), 5);
}

}  // namespace
