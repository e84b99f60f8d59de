// Colliders without a rigidbody that game code moves (units walking on the navigation mesh):
// queries and contacts find them where they stand, whether or not anything moving under physics
// was near when they moved.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using bftest::PhysicsTest;

// Moves colliders that have no Rigidbody through their transform, then checks by ray, overlap
// sphere and contact journal that physics follows them. A test places the objects, steps, moves
// one of them and steps again before it looks. Both the old and the new place matter: a stale
// collider would still be found where it used to stand.
class MovingStatic : public PhysicsTest {
 protected:
  bf::GameObject* crate(const bf::Vector3& at) {
    bf::GameObject* o = object("Crate", at);
    o->AddComponent<bf::BoxCollider>();
    return o;
  }
  std::string hitBelow(const bf::Vector3& from) {
    bf::RaycastHit hit;
    // An empty string stands for a miss, so one comparison covers both outcomes.
    return bf::Physics::Raycast(from, {0, -1, 0}, hit) ? hit.collider->name() : "";
  }
};

TEST_F(MovingStatic, QueriesFindItWhereItNowStandsWithNoBodyAnywhere) {
  bf::GameObject* c = crate({0, 0.5f, 0});
  step(3);
  c->transform().setPosition({10, 0.5f, 0});
  step(3);
  EXPECT_EQ(hitBelow({10, 20, 0}), "Crate");
  EXPECT_EQ(hitBelow({0, 20, 0}), "");
  ASSERT_EQ(bf::Physics::OverlapSphere({10, 0.5f, 0}, 0.2f).size(), 1u);
  EXPECT_TRUE(bf::Physics::OverlapSphere({0, 0.5f, 0}, 0.2f).empty());
}

TEST_F(MovingStatic, ABallLandsOnACrateMovedUnderItWhileItWasHighAbove) {
  bf::GameObject* c = crate({0, 0.5f, 0});
  bf::Rigidbody* rb = ball("Ball", {20, 12, 0});
  listen(&rb->gameObject());
  step(2);
  c->transform().setPosition({20, 0.5f, 0});  // far below the ball: no contact can come this step
  // The fall from 12 to 1.5 takes about 1.46 s, or 73 steps; the rest lets the ball settle on the
  // crate.
  step(150);
  EXPECT_EQ(count("collisionEnter Ball Crate"), 1u);
  EXPECT_NEAR(rb->transform().position().y, 1.5f, 0.05f);
}

TEST_F(MovingStatic, ABallRestingOnACrateFallsWhenTheCrateIsTakenAway) {
  bf::GameObject* c = crate({0, 0.5f, 0});
  bf::Rigidbody* rb = ball("Ball", {0, 1.6f, 0});
  listen(&rb->gameObject());
  step(60);
  ASSERT_EQ(count("collisionEnter Ball Crate"), 1u);
  c->transform().setPosition({40, 0.5f, 0});
  // 0.6 s of free fall is about 1.77 m, which takes the ball from its rest at 1.5 to below 0.
  step(30);
  EXPECT_EQ(count("collisionExit Ball Crate"), 1u);
  EXPECT_LT(rb->transform().position().y, 0.0f);
}

TEST_F(MovingStatic, ATriggerZoneMovedOntoAStillBodyIsEnteredAndLeft) {
  bf::GameObject* zone = object("Zone", {-30, 0, 0});
  zone->AddComponent<bf::BoxCollider>()->isTrigger = true;
  listen(zone);
  bf::GameObject* post = object("Post", {0, 0, 0});
  post->AddComponent<bf::SphereCollider>()->radius = 0.5f;
  // The post stays still and the zone does the moving, so the contact has to be noticed from the
  // side without a body.
  post->AddComponent<bf::Rigidbody>()->isKinematic = true;
  step(3);
  zone->transform().setPosition({0, 0, 0});
  step(2);
  EXPECT_EQ(count("triggerEnter Zone Post"), 1u);
  zone->transform().setPosition({30, 0, 0});
  step(2);
  EXPECT_EQ(count("triggerExit Zone Post"), 1u);
}

}  // namespace
