#pragma once
// A headless engine with a flat walkable field, and helpers to put agents and obstacles on it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_obstacle.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_system.h"

namespace navtest {

constexpr float kFrame = 1.0f / 60.0f;

inline float flatDistance(const bf::Vector3& a, const bf::Vector3& b) {
  return glm::distance(bf::Vector2(a.x, a.z), bf::Vector2(b.x, b.z));
}

class NavFixture : public ::testing::Test {
 protected:
  bf::Engine engine;

  bf::NavMeshSurface* Ground(float width = 40, float depth = 40) {
    auto* s = engine.CreateGameObject("Ground")->AddComponent<bf::NavMeshSurface>();
    s->size = {width, 0.2f, depth};
    s->center = {0, -0.1f, 0};  // top face at y = 0
    return s;
  }
  bf::NavMeshObstacle* Box(const bf::Vector3& at, const bf::Vector3& size) {
    auto* o = engine.CreateGameObject("Rock")->AddComponent<bf::NavMeshObstacle>();
    o->transform().setPosition(at);
    o->size = size;
    return o;
  }
  bf::NavMeshAgent* Agent(const bf::Vector3& at, const char* name = "Knight") {
    bf::GameObject* o = engine.CreateGameObject(name);
    o->transform().setPosition(at);
    return o->AddComponent<bf::NavMeshAgent>();
  }
  bf::NavigationSystem& nav() { return bf::NavigationSystem::Get(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  // Steps until done() holds or maxFrames ran; each frame's after() sees the world in between.
  bool RunUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& after = {}) {
    for (int i = 0; i < maxFrames; ++i) {
      engine.Step(kFrame);
      if (after) after();
      if (done()) return true;
    }
    return false;
  }
};

}  // namespace navtest
