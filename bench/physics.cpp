// The physics world in a battle: fixed steps with 100 and 1,000 units as capsules on a ground
// box, fixed steps of up to 20,000 standing units of which a few move or leave and come back,
// and 1,000 ray casts down onto the field among them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

// Units on a grid 1.5 m apart, standing on a 300 m ground box.
struct Battlefield {
  bf::Engine engine;
  std::vector<bf::GameObject*> units;

  Battlefield(int count, bool withBodies) {
    bf::GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<bf::BoxCollider>()->size = {300, 1, 300};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
      bf::GameObject* u = engine.CreateGameObject("Unit");
      u->transform().setPosition({(i % side) * 1.5f - side * 0.75f, 0, (i / side) * 1.5f - side * 0.75f});
      auto* capsule = u->AddComponent<bf::CapsuleCollider>();
      capsule->radius = 0.4f;
      capsule->height = 1.8f;
      capsule->center = {0, 0.9f, 0};
      if (withBodies) u->AddComponent<bf::Rigidbody>()->constraints = bf::RigidbodyConstraints::FreezeRotation;
      units.push_back(u);
    }
    for (int i = 0; i < 25; ++i) engine.Step(0.02f);  // settle
  }
};

// Dynamic units that walk: each gets a velocity every step, so none of them sleeps.
void BM_FixedStepWalkingBodies(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)), true);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (size_t i = 0; i < field.units.size(); ++i)
      field.units[i]->GetComponent<bf::Rigidbody>()->setVelocity({std::sin(t + i) * 2.0f, 0, std::cos(t + i) * 2.0f});
    field.engine.Step(0.02f);
  }
  state.counters["units"] = static_cast<double>(field.units.size());
}
BENCHMARK(BM_FixedStepWalkingBodies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Units whose colliders are moved by their transforms (navigation agents), no rigidbodies.
void BM_FixedStepMovedColliders(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)), false);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (auto* u : field.units) u->transform().Translate({std::sin(t) * 0.02f, 0, 0});
    field.engine.Step(0.02f);
  }
  state.counters["units"] = static_cast<double>(field.units.size());
}
BENCHMARK(BM_FixedStepMovedColliders)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Units that mostly stand (a melee's locked fronts): each step ten of them move, one collider is
// switched off and the one switched off the step before comes back, as units die and agents
// rejoin. The cost should follow those few, not the number standing.
void BM_FixedStepFewChangeAmongMany(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)), false);
  const size_t n = field.units.size();
  size_t turn = 0;
  for (auto _ : state) {
    ++turn;
    for (size_t k = 0; k < 10; ++k) field.units[(turn * 10 + k) % n]->transform().Translate({0.01f, 0, 0});
    field.units[turn % n]->GetComponent<bf::CapsuleCollider>()->setEnabled(false);
    field.units[(turn - 1) % n]->GetComponent<bf::CapsuleCollider>()->setEnabled(true);
    field.engine.Step(0.02f);
  }
  state.counters["units"] = static_cast<double>(n);
}
BENCHMARK(BM_FixedStepFewChangeAmongMany)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// 1,000 ray casts straight down (the enemy placement ray) among 1,000 units.
void BM_ThousandRaycasts(benchmark::State& state) {
  Battlefield field(1000, true);
  const int groundMask = bf::Physics::DefaultRaycastLayers;
  long hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      bf::RaycastHit hit;
      hits += bf::Physics::Raycast({(i % 40) * 1.1f - 22.0f, 100, (i / 40) * 1.1f - 22.0f}, {0, -1, 0}, hit,
                                   bf::kInfinity, groundMask);
    }
  }
  state.counters["hits_per_cast"] =
      static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandRaycasts)->Unit(benchmark::kMillisecond);

// Overlap spheres of a spell's size among 1,000 units.
void BM_OverlapSpheres(benchmark::State& state) {
  Battlefield field(1000, true);
  size_t found = 0;
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) found += bf::Physics::OverlapSphere({(i % 10) * 3.0f - 15.0f, 1, (i / 10) * 3.0f - 15.0f}, 4.0f).size();
  state.counters["colliders_per_query"] = static_cast<double>(found) / (100.0 * static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_OverlapSpheres)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
