/*
 * Gives the physics tests an engine of their own, short builders for common objects and a journal
 * of contact calls. A test makes objects, calls listen() on those whose calls it wants, runs
 * step() and then counts journal lines. All logs of one test write to the same journal, so the
 * order of calls across objects is kept too.
 */
#pragma once
// A headless engine with helpers that build the small scenes the physics tests need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bftest {

// Writes every contact call it gets as "<hook> <this object> <other object>".
struct ContactLog : bf::Component {
  // Borrowed from the fixture and set by listen(). It must be set before the first contact, since
  // note() uses it unchecked.
  std::vector<std::string>* journal = nullptr;
  bf::Collision lastCollision;
  void note(const char* hook, const std::string& other) { journal->push_back(std::string(hook) + " " + name() + " " + other); }
  void OnTriggerEnter(bf::Collider& o) override { note("triggerEnter", o.name()); }
  void OnTriggerStay(bf::Collider& o) override { note("triggerStay", o.name()); }
  void OnTriggerExit(bf::Collider& o) override { note("triggerExit", o.name()); }
  void OnCollisionEnter(const bf::Collision& c) override {
    // Keeps a copy, because the reference is only good during the call and tests read it after
    // stepping.
    lastCollision = c;
    note("collisionEnter", c.collider->name());
  }
  void OnCollisionStay(const bf::Collision& c) override { note("collisionStay", c.collider->name()); }
  void OnCollisionExit(const bf::Collision& c) override { note("collisionExit", c.collider->name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  bf::Engine engine;
  std::vector<std::string> journal;

  void step(int frames = 1) {
    // Each frame is 0.02 s, so 50 frames make one second of game time.
    for (int i = 0; i < frames; ++i) engine.Step(0.02f);
  }
  bf::GameObject* object(const std::string& name, const bf::Vector3& position) {
    bf::GameObject* o = engine.CreateGameObject(name);
    o->transform().setPosition(position);
    return o;
  }
  // A static box whose top face is at height top.
  bf::GameObject* ground(float top = 0.0f, const bf::Vector3& size = {40, 1, 40}) {
    // The box is centred on its object, so a top at 0 with height 1 puts the centre at y = -0.5.
    bf::GameObject* g = object("Ground", {0, top - size.y * 0.5f, 0});
    g->AddComponent<bf::BoxCollider>()->size = size;
    return g;
  }
  bf::Rigidbody* ball(const std::string& name, const bf::Vector3& position, float radius = 0.5f) {
    bf::GameObject* o = object(name, position);
    o->AddComponent<bf::SphereCollider>()->radius = radius;
    return o->AddComponent<bf::Rigidbody>();
  }
  ContactLog* listen(bf::GameObject* o) {
    auto* l = o->AddComponent<ContactLog>();
    l->journal = &journal;
    return l;
  }
  // Compares whole lines, so the hook and both names must match in the right order.
  size_t count(const std::string& entry) const { return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry)); }
};

}  // namespace bftest
