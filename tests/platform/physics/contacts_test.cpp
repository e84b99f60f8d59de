// Trigger and collision calls on both objects: enter, stay, exit, switches and destruction.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using bftest::PhysicsTest;

// Builds small scenes in a headless engine, steps them and checks which contact calls the objects
// received. A logging component appends one line per call to a shared journal, so a test counts
// exact lines such as "triggerEnter Zone Runner", where the receiver comes first. Contacts are
// worked out during step(), so a moved or switched object shows its effect after the next step.
// Some tests clear the journal between phases to keep earlier contacts out of the later checks.
// Two small components act inside the trigger hook itself: one records a blast, the other destroys
// an object while contacts are still being delivered.
class Contacts : public PhysicsTest {
 protected:
  // A static trigger zone at the origin and a kinematic ball that can be moved through it.
  void zoneAndRunner() {
    zone = object("Zone", {0, 0, 0});
    zone->AddComponent<bf::BoxCollider>()->isTrigger = true;
    listen(zone);
    runner = object("Runner", {-5, 0, 0});
    runner->AddComponent<bf::SphereCollider>()->radius = 0.5f;
    // Kinematic, so gravity leaves the runner where a test puts it; the body is still needed,
    // because two colliders without one make no contact.
    runner->AddComponent<bf::Rigidbody>()->isKinematic = true;
    listen(runner);
  }
  bf::GameObject* zone = nullptr;
  bf::GameObject* runner = nullptr;
};

TEST_F(Contacts, TriggerEnterStayExitReachBothObjectsOnce) {
  zoneAndRunner();
  // The ball ends at x = -4.5 and the zone starts near the origin, so these steps must stay
  // silent.
  step(2);
  EXPECT_TRUE(journal.empty());
  runner->transform().setPosition({0, 0, 0});
  step(1);
  EXPECT_EQ(count("triggerEnter Zone Runner"), 1u);
  EXPECT_EQ(count("triggerEnter Runner Zone"), 1u);
  // Three more steps give exactly three stays: the step that reports the enter does not report a
  // stay as well.
  step(3);
  EXPECT_EQ(count("triggerEnter Zone Runner"), 1u);
  EXPECT_EQ(count("triggerStay Zone Runner"), 3u);
  EXPECT_EQ(count("triggerStay Runner Zone"), 3u);
  runner->transform().setPosition({5, 0, 0});
  // The second step shows that the exit comes once and that no stay follows it, so the stay count
  // remains 3.
  step(2);
  EXPECT_EQ(count("triggerExit Zone Runner"), 1u);
  EXPECT_EQ(count("triggerExit Runner Zone"), 1u);
  EXPECT_EQ(count("triggerStay Zone Runner"), 3u);
}

TEST_F(Contacts, TwoStaticCollidersNeverTalk) {
  zoneAndRunner();
  runner->GetComponent<bf::Rigidbody>()->setEnabled(false);  // now a static ball
  runner->transform().setPosition({0, 0, 0});
  step(3);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Contacts, AFallingTriggerBallSeesTheGroundAndFallsThrough) {
  listen(ground(0.0f));
  bf::Rigidbody* rb = ball("Shell", {0, 2, 0});
  rb->GetComponent<bf::SphereCollider>()->isTrigger = true;
  listen(&rb->gameObject());
  // 60 steps are 1.2 s, in which a free fall covers about 7 m. The slab reaches from 0 down to -1,
  // so a ball that is not stopped ends well below it.
  step(60);
  EXPECT_EQ(count("triggerEnter Shell Ground"), 1u);
  EXPECT_EQ(count("triggerEnter Ground Shell"), 1u);
  EXPECT_LT(rb->transform().position().y, -1.0f) << "a trigger does not stop the ball";
}

TEST_F(Contacts, SwitchingOffAColliderStopsItsContactsWithoutAnExit) {
  zoneAndRunner();
  runner->transform().setPosition({0, 0, 0});
  step(2);
  // Drops the enter and stay lines of the overlap, so that the empty check below covers just the
  // time after the switch.
  journal.clear();
  zone->GetComponent<bf::BoxCollider>()->setEnabled(false);
  step(3);
  EXPECT_TRUE(journal.empty());
  zone->GetComponent<bf::BoxCollider>()->setEnabled(true);
  step(1);
  EXPECT_EQ(count("triggerEnter Zone Runner"), 1u) << "switched back on, it is a new contact";
  journal.clear();
  // Deactivating the whole object follows the same rule as disabling the collider: the contact
  // ends without an exit call.
  runner->SetActive(false);
  step(2);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Contacts, CollisionTellsTheOtherColliderPointNormalAndImpactVelocity) {
  listen(ground(0.0f));
  bf::Rigidbody* rb = ball("Ball", {0, 3, 0});
  auto* log = listen(&rb->gameObject());
  // The ball falls 2.5 m before it touches, about 0.71 s or 36 steps. The remaining steps of the
  // 100 supply the stay calls.
  step(100);
  EXPECT_EQ(count("collisionEnter Ball Ground"), 1u);
  EXPECT_EQ(count("collisionEnter Ground Ball"), 1u);
  EXPECT_GT(count("collisionStay Ball Ground"), 10u);
  // The log stores the collision on enter only, so this still describes the impact and not the
  // later resting contact.
  const bf::Collision& c = log->lastCollision;
  EXPECT_EQ(c.gameObject->name, "Ground");
  // The ground has a collider but no Rigidbody, so the other side's body is null.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.15f) << "within one step of travel at impact";
  // It hit the ground at about sqrt(2 g h) = 7 m/s; the ground moves up relative to it.
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.4f);
  // Adds 10 m/s upwards. After 10 steps (0.2 s) the ball is about 1.8 m up, clear of the ground,
  // which forces the exit.
  rb->AddForce({0, 10, 0}, bf::ForceMode::VelocityChange);
  step(10);
  EXPECT_EQ(count("collisionExit Ball Ground"), 1u);
}

TEST_F(Contacts, ContactsGoToTheRigidbodysObjectForAChildCollider) {
  ground(0.0f);
  bf::GameObject* unit = object("Unit", {0, 2, 0});
  unit->AddComponent<bf::Rigidbody>();
  listen(unit);
  // The collider sits on the child and the Rigidbody on the parent. Both objects must get the
  // call, each under its own name.
  bf::GameObject* part = engine.CreateGameObject("Part", &unit->transform());
  part->AddComponent<bf::BoxCollider>();
  listen(part);
  step(80);
  EXPECT_EQ(count("collisionEnter Part Ground"), 1u);
  EXPECT_EQ(count("collisionEnter Unit Ground"), 1u);
}

TEST_F(Contacts, ABodyWithSeveralCollidersNamesTheOneThatTouched) {
  bf::GameObject* pillar = object("Pillar", {-1, 0.5f, 0});
  pillar->AddComponent<bf::BoxCollider>()->size = {0.5f, 1, 0.5f};
  bf::GameObject* cart = object("Cart", {0, 2, 0});
  auto* rb = cart->AddComponent<bf::Rigidbody>();
  // Leaves movement along y as the only freedom. The cart is held up on its left side alone and
  // would otherwise tip or slide off the pillar.
  rb->constraints = bf::RigidbodyConstraints::FreezeRotation | bf::RigidbodyConstraints::FreezePositionX |
                    bf::RigidbodyConstraints::FreezePositionZ;
  for (float x : {-1.0f, 1.0f}) {
    bf::GameObject* wheel = engine.CreateGameObject(x < 0 ? "Left" : "Right", &cart->transform());
    wheel->transform().setLocalPosition({x, 0, 0});
    wheel->AddComponent<bf::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    listen(wheel);
  }
  listen(pillar);
  step(80);
  EXPECT_EQ(count("collisionEnter Left Pillar"), 1u);
  EXPECT_EQ(count("collisionEnter Pillar Left"), 1u);
  EXPECT_EQ(count("collisionEnter Right Pillar"), 0u);
  // The pillar's top is at 0.5 + 0.5 = 1 and half a wheel is 0.25, so the cart comes to rest at
  // 1.25.
  EXPECT_NEAR(cart->transform().position().y, 1.25f, 0.03f);
  bf::RaycastHit hit;
  // The right wheel hangs in the air at x = 1. The hit names the wheel's collider, while
  // rigidbody() leads to the body on the cart.
  ASSERT_TRUE(bf::Physics::Raycast({1, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Right");
  EXPECT_EQ(hit.rigidbody(), rb);
}

// A cannon ball's part: explodes once, on the first contact with the ground, hurting what is near.
struct Shell : bf::Component {
  int contacts = 0;
  bool exploded = false;
  bf::Vector3 blastAt{0, 0, 0};
  std::vector<std::string> blasted;
  void OnTriggerEnter(bf::Collider& other) override {
    ++contacts;
    // Contacts are counted before this test, so flying through another trigger adds to the count
    // without setting off the blast. The flag keeps a second ground contact from moving blastAt.
    if (exploded || !other.CompareTag("Ground")) return;
    exploded = true;
    blastAt = transform().position();
    for (bf::Collider* c : bf::Physics::OverlapSphere(blastAt, 4.0f))
      if (c->CompareTag("Enemy")) blasted.push_back(c->name());
  }
};

TEST_F(Contacts, AShellFromThePoolFliesThroughATriggerAndExplodesOnTheGround) {
  bf::GameObject* g = ground(0.0f);
  g->tag = "Ground";
  bf::GameObject* range = object("Range", {2.5f, 3, 0});  // a trigger the shell flies through
  range->AddComponent<bf::BoxCollider>()->isTrigger = true;
  for (float x : {4.0f, 7.0f, 15.0f}) {
    bf::GameObject* enemy = object("Enemy" + std::to_string(static_cast<int>(x)), {x, 0, 0});
    enemy->tag = "Enemy";
    auto* body = enemy->AddComponent<bf::CapsuleCollider>();
    body->center = {0, 1, 0};
  }
  bf::Rigidbody* rb = ball("Shell", {0, -50, 0}, 0.2f);
  rb->GetComponent<bf::SphereCollider>()->isTrigger = true;
  auto* shell = rb->gameObject().AddComponent<Shell>();
  rb->gameObject().SetActive(false);  // waiting in its pool
  step(3);

  rb->gameObject().SetActive(true);
  // Clears any speed the body still has, so that the launch below starts from rest and gives
  // exactly (5, 5, 0).
  rb->setVelocity({0, 0, 0});
  rb->transform().setPosition({0, 1, 0});
  rb->AddForce({5, 5, 0}, bf::ForceMode::VelocityChange);
  step(100);
  EXPECT_TRUE(shell->exploded);
  EXPECT_GE(shell->contacts, 2) << "the range trigger and the ground";
  // Drag-free flight: it meets the ground where its lowest point reaches height 0.
  const float t = (5.0f + std::sqrt(25.0f + 2 * 9.81f * 0.8f)) / 9.81f;
  // The centre starts at 1 and the radius is 0.2, so the drop is 0.8 and t is about 1.16 s, giving
  // x = 5.8. One step covers 0.1 m along x, which the tolerance allows for.
  EXPECT_NEAR(shell->blastAt.x, 5.0f * t, 0.15f);
  std::sort(shell->blasted.begin(), shell->blasted.end());
  // From x = 5.8 the enemies at 4 and 7 are within the radius of 4, and the one at 15 is over 9
  // away. Sorting first keeps the check free of the query's order.
  EXPECT_EQ(shell->blasted, (std::vector<std::string>{"Enemy4", "Enemy7"}));
}

// Destroys its own object, or the other one, on each trigger contact.
struct Destroyer : bf::Component {
  bool destroyOther = false;
  bool immediately = false;
  // Points to a counter in the test body, because this component may be destroyed before the count
  // is read.
  int* enters = nullptr;
  void OnTriggerEnter(bf::Collider& other) override {
    // Counts first: after an immediate destroy of its own object, this component must not touch
    // its members again.
    ++*enters;
    bf::GameObject* doomed = destroyOther ? &other.gameObject() : &gameObject();
    if (immediately) bf::Engine::current().DestroyImmediate(doomed);
    else bf::Destroy(doomed);
  }
};

struct DestroyCase {
  bool destroyOther;
  bool immediately;
};
void PrintTo(const DestroyCase& c, std::ostream* out) {
  *out << (c.destroyOther ? "destroys the other object" : "destroys itself")
       << (c.immediately ? " at once" : " at the end of the frame");
}

// Contacts is already a gtest fixture, so the parameter comes in through WithParamInterface
// instead of a second test base.
class DestroyInsideContact : public Contacts, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInsideContact, IsSafeAndCountsEachContactOnce) {
  const DestroyCase& c = GetParam();
  zoneAndRunner();
  int enters = 0;
  auto* d = runner->AddComponent<Destroyer>();
  d->destroyOther = c.destroyOther;
  d->immediately = c.immediately;
  d->enters = &enters;
  // A second zone in the same place: the runner touches two triggers in the same step.
  bf::GameObject* second = object("Second", {0, 0, 0});
  second->AddComponent<bf::BoxCollider>()->isTrigger = true;
  // Handles turn false once their object is destroyed, so they can be tested afterwards where the
  // raw pointers could not.
  bf::Handle<bf::GameObject> zoneHandle(zone), secondHandle(second), runnerHandle(runner);
  runner->transform().setPosition({0, 0, 0});
  step(3);
  if (c.destroyOther) {
    EXPECT_EQ(enters, 2) << "each zone is met once and destroyed";
    EXPECT_FALSE(zoneHandle);
    EXPECT_FALSE(secondHandle);
    EXPECT_TRUE(runnerHandle);
  } else {
    EXPECT_EQ(enters, 1) << "a doomed object hears no more contacts";
    EXPECT_FALSE(runnerHandle);
    EXPECT_TRUE(zoneHandle);
    EXPECT_TRUE(secondHandle);
  }
  // Three colliders were made. Destroying both zones leaves the runner's one; destroying the
  // runner leaves the two zones.
  EXPECT_EQ(bf::PhysicsWorld::Get().colliderCount(), c.destroyOther ? 1u : 2u);
  // Runs the world on after the destruction, so that contact records still pointing at a destroyed
  // object would be used here.
  step(2);
}

INSTANTIATE_TEST_SUITE_P(All, DestroyInsideContact,
                         ::testing::Values(DestroyCase{false, false}, DestroyCase{false, true},
                                           DestroyCase{true, false}, DestroyCase{true, true}),
                         [](const auto& info) {
                           // Builds the test name from the two flags, for example OtherAtOnce for
                           // {true, true}. gtest needs names that are unique and free of spaces.
                           return std::string(info.param.destroyOther ? "Other" : "Self") +
                                  (info.param.immediately ? "AtOnce" : "AtTheEndOfTheFrame");
                         });

}  // namespace
