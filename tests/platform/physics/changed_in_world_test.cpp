// Colliders and bodies changed while the world already holds them: switched off and on,
// reparented, rescaled, moved by an object above them, given or robbed of a rigidbody. The world
// revisits only what changed, so each of these must reach it.
#include <gtest/gtest.h>

#include <ostream>

#include "physics_fixture.h"

namespace {

using bftest::PhysicsTest;

class ChangedInWorld : public PhysicsTest {
 protected:
  std::string hitBelow(const bf::Vector3& from) {
    bf::RaycastHit hit;
    return bf::Physics::Raycast(from, {0, -1, 0}, hit) ? hit.collider->name() : "";
  }
  bf::GameObject* sphere(const std::string& name, const bf::Vector3& at, float radius = 0.5f) {
    bf::GameObject* o = object(name, at);
    o->AddComponent<bf::SphereCollider>()->radius = radius;
    return o;
  }
  bf::Rigidbody* cart(const bf::Vector3& at) {
    auto* rb = object("Cart", at)->AddComponent<bf::Rigidbody>();
    rb->isKinematic = true;
    return rb;
  }
};

TEST_F(ChangedInWorld, ASwitchedOffColliderIsGoneAndBackWhenSwitchedOnAgain) {
  ground();
  bf::GameObject* post = sphere("Post", {0, 0.5f, 0});
  step(2);
  ASSERT_EQ(hitBelow({0, 20, 0}), "Post");
  post->GetComponent<bf::SphereCollider>()->setEnabled(false);
  step();
  EXPECT_EQ(hitBelow({0, 20, 0}), "Ground");
  post->transform().setPosition({3, 0.5f, 0});
  post->GetComponent<bf::SphereCollider>()->setEnabled(true);
  bf::Rigidbody* rb = ball("Ball", {3, 4, 0}, 0.25f);
  listen(&rb->gameObject());
  step(100);
  EXPECT_EQ(hitBelow({0, 20, 0}), "Ground");
  EXPECT_EQ(count("collisionEnter Ball Post"), 1u);
  EXPECT_NEAR(rb->transform().position().y, 1.25f, 0.05f);
}

TEST_F(ChangedInWorld, AColliderReparentedUnderABodyMovesWithItAndStaysWhenTakenOff) {
  bf::Rigidbody* carrier = cart({5, 0.5f, 0});
  bf::GameObject* crate = sphere("Crate", {0, 0.5f, 0});
  step(2);
  ASSERT_EQ(crate->GetComponent<bf::SphereCollider>()->attachedRigidbody(), nullptr);

  crate->transform().SetParent(&carrier->transform());
  step();
  EXPECT_EQ(crate->GetComponent<bf::SphereCollider>()->attachedRigidbody(), carrier);
  carrier->transform().setPosition({15, 0.5f, 0});
  step();
  EXPECT_EQ(hitBelow({10, 20, 0}), "Crate");
  EXPECT_EQ(hitBelow({0, 20, 0}), "");

  crate->transform().SetParent(nullptr);
  carrier->transform().setPosition({30, 0.5f, 0});
  step();
  EXPECT_EQ(crate->GetComponent<bf::SphereCollider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(hitBelow({10, 20, 0}), "Crate");
}

// The sphere of radius 0.5 at the origin, below a holder below a grandparent, grows to radius 2:
// by its own scale, by one above it, or by going (or its holder going) under an object scaled 4
// times. The world looks at a collider's scale only after a change of scale that can reach it.
struct Family {
  bf::GameObject* sphere;
  bf::GameObject* holder;
  bf::GameObject* grandparent;
  bf::GameObject* big;
};
struct Rescale {
  const char* name;
  void (*grow)(const Family&);
};
void PrintTo(const Rescale& r, std::ostream* out) { *out << r.name; }

class Rescaled : public ChangedInWorld, public ::testing::WithParamInterface<Rescale> {};

TEST_P(Rescaled, AGrownColliderIsMetAtItsNewSize) {
  Family f{sphere("Sphere", {0, 0, 0}), object("Holder", {0, 0, 0}), object("Grandparent", {0, 0, 0}),
           object("Big", {0, 0, 0})};
  f.big->transform().setLocalScale({4, 4, 4});
  f.holder->transform().SetParent(&f.grandparent->transform());
  f.sphere->transform().SetParent(&f.holder->transform());
  step(2);
  ASSERT_EQ(hitBelow({1.5f, 20, 0}), "");
  GetParam().grow(f);
  step();
  EXPECT_EQ(hitBelow({1.5f, 20, 0}), "Sphere");
  EXPECT_EQ(bf::Physics::OverlapSphere({0, 1.9f, 0}, 0.05f).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    ChangedInWorld, Rescaled,
    ::testing::Values(
        Rescale{"ItsOwnScale", [](const Family& f) { f.sphere->transform().setLocalScale({4, 4, 4}); }},
        Rescale{"ItsParentsScale", [](const Family& f) { f.holder->transform().setLocalScale({4, 4, 4}); }},
        Rescale{"ItsGrandparentsScale", [](const Family& f) { f.grandparent->transform().setLocalScale({4, 4, 4}); }},
        Rescale{"ItGoingUnderAScaledObject", [](const Family& f) { f.sphere->transform().SetParent(&f.big->transform(), false); }},
        Rescale{"ItsHolderGoingUnderAScaledObject",
                [](const Family& f) { f.holder->transform().SetParent(&f.big->transform(), false); }},
        Rescale{"ItsGrandparentTakingAScaledPose", [](const Family& f) { f.grandparent->transform().CopyLocalPose(f.big->transform()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangedInWorld, CollidersAndBodiesBelowAMovedParentAreFoundWhereTheyNowStand) {
  bf::GameObject* parent = object("Parent", {0, 0, 0});
  bf::GameObject* still = sphere("Still", {0, 0.5f, 0});
  still->transform().SetParent(&parent->transform());
  bf::Rigidbody* carried = cart({0, 0.5f, 4});
  carried->gameObject().AddComponent<bf::SphereCollider>()->radius = 0.5f;
  carried->transform().SetParent(&parent->transform());
  step(3);
  parent->transform().setPosition({10, 0, 0});
  step();
  EXPECT_EQ(hitBelow({10, 20, 0}), "Still");
  EXPECT_EQ(hitBelow({10, 20, 4}), "Cart");
  EXPECT_EQ(hitBelow({0, 20, 0}), "");
  EXPECT_EQ(hitBelow({0, 20, 4}), "");
  EXPECT_NEAR(carried->position().x, 10.0f, 1e-4f);
}

TEST_F(ChangedInWorld, ABodyAddedLaterCarriesTheCollidersBelowItAndLeavesThemStaticWhenItGoes) {
  ground();
  bf::GameObject* box = object("Box", {0, 3, 0});
  bf::GameObject* lid = sphere("Lid", {0, 3, 0});
  lid->transform().SetParent(&box->transform());
  listen(lid);
  step(2);
  auto* rb = box->AddComponent<bf::Rigidbody>();
  step(100);
  EXPECT_EQ(lid->GetComponent<bf::SphereCollider>()->attachedRigidbody(), rb);
  EXPECT_EQ(count("collisionEnter Lid Ground"), 1u);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);

  bf::Destroy(rb);
  step(2);
  const float restingY = box->transform().position().y;
  step(20);
  EXPECT_EQ(lid->GetComponent<bf::SphereCollider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(box->transform().position().y, restingY);
  EXPECT_EQ(hitBelow({0, 20, 0}), "Lid");
}

}  // namespace

namespace {

// A body without a solid collider meets nothing, so the world leaves its box where it was while
// it flies. Once it gains a collider it must be found, and land, where it has flown to.
TEST_F(ChangedInWorld, ABodyThatFlewWithoutAColliderIsMetWhereItIsOnceItGainsOne) {
  ground();
  bf::Rigidbody* rb = object("Shot", {0, 3, 0})->AddComponent<bf::Rigidbody>();
  rb->useGravity = false;
  rb->setVelocity({10, 0, 0});
  listen(&rb->gameObject());
  step(50);
  const float flown = rb->transform().position().x;
  ASSERT_GT(flown, 5.0f);
  EXPECT_EQ(hitBelow({flown, 20, 0}), "Ground");

  rb->gameObject().AddComponent<bf::SphereCollider>()->radius = 0.5f;
  rb->useGravity = true;
  rb->setVelocity({0, 0, 0});
  step();
  EXPECT_EQ(hitBelow({flown, 20, 0}), "Shot");
  EXPECT_EQ(hitBelow({0, 20, 0}), "Ground");
  step(100);
  EXPECT_EQ(count("collisionEnter Shot Ground"), 1u);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
