/*
 * Runs the castle chooser and the scenery scatterer in a bare engine and checks what stands
 * afterwards. A test fills a component's fields while its object is under construction, then runs
 * the pending starts, which is when the component acts, and reads the result from the objects
 * themselves or from the active scene's roots. The choices are random, so the tests check sets,
 * counts and ranges, or compare two runs from one seed, instead of expecting fixed picks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "army/castles_manager.h"
#include "army/random_objects_spawner.h"
#include "platform/assets/prefab.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

namespace {

class DressingTest : public ::testing::Test {
 protected:
  bf::Engine engine;
};

bf::GameObject* Built(const std::string& name, const std::function<void(bf::GameObject&)>& fill) {
  bf::GameObject* object = bf::CreateGameObject(name);
  // The fields are filled before construction finishes, so the component finds them set when it
  // starts. The start itself waits for RunPendingStarts, which lets a test seed the random numbers
  // in between.
  object->BeginConstruction();
  fill(*object);
  bf::Engine::current().FinishConstruction(*object);
  return object;
}

TEST_F(DressingTest, OneCastleStandsAndTheLastOfTheListNeverDoes) {
  // Gathers the index shown on each visit. If the first two castles are equally likely, sixty
  // visits miss one of them with a chance of about 2 in 2^60, so the exact set {0, 1} can be
  // expected.
  std::set<int> seen;
  for (int visit = 0; visit < 60; ++visit) {
    std::vector<bf::GameObject*> castles;
    for (int i = 0; i < 3; ++i) castles.push_back(bf::CreateGameObject("Castle " + std::to_string(i)));
    bf::GameObject* manager = Built("Castles", [&](bf::GameObject& o) {
      auto* c = o.AddComponent<CastlesManager>();
      for (auto* castle : castles) c->castles.emplace_back(castle);
    });
    engine.RunPendingStarts();
    int active = 0;
    for (int i = 0; i < 3; ++i)
      if (castles[static_cast<size_t>(i)]->activeSelf()) {
        ++active;
        seen.insert(i);
      }
    EXPECT_EQ(active, 1);
    // No frame is stepped in this loop, so the objects are destroyed at once and the next visit
    // starts without them.
    for (auto* castle : castles) bf::Engine::current().DestroyImmediate(castle);
    bf::Engine::current().DestroyImmediate(manager);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(DressingTest, SingleCastleIsAlwaysShown) {
  bf::GameObject* castle = bf::CreateGameObject("Castle");
  // Hidden beforehand, so that only the manager can have shown it. The sole castle is also the
  // last of the list, which is the exception to leaving the last one out.
  castle->SetActive(false);
  Built("Castles",
        [&](bf::GameObject& o) { o.AddComponent<CastlesManager>()->castles.emplace_back(castle); });
  engine.RunPendingStarts();
  EXPECT_TRUE(castle->activeSelf());
}

TEST_F(DressingTest, ScatteredPiecesStandAtWholeNumbersWithinTheFieldAtTheirHeight) {
  auto piece = bf::Prefab::FromCode("Rock", [](bf::GameObject&) {});
  Built("Scenery", [&](bf::GameObject& o) {
    auto* s = o.AddComponent<RandomObjectsSpawner>();
    s->objects.push_back({"Rock", piece});
    s->objectsToSpawn = 200;
  });
  engine.RunPendingStarts();
  int count = 0;
  // Both start outside the field on the wrong side, so the first rock replaces both.
  float minX = 1e9f, maxX = -1e9f;
  for (bf::Transform* root : bf::Engine::current().activeScene().roots()) {
    bf::GameObject* rock = &root->gameObject();
    // The Scenery object is a root of the same scene and must not be counted.
    if (rock->name != "Rock") continue;
    ++count;
    const bf::Vector3 p = rock->transform().position();
    EXPECT_FLOAT_EQ(p.y, 7.9f);
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.z, std::round(p.z));
    EXPECT_GE(p.x, -60);
    EXPECT_LE(p.x, 44);
    EXPECT_GE(p.z, -30);
    EXPECT_LE(p.z, 29);
    EXPECT_NEAR(glm::length(rock->transform().rotation()), 1.0f, 1e-4f);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_EQ(count, 200);
  // If x is drawn evenly from the 105 whole numbers -60 to 44, 20 of them lie below -40, so 200
  // rocks practically cannot all miss that edge.
  EXPECT_LT(minX, -40) << "the whole field is used";
  EXPECT_GT(maxX, 25);
}

TEST_F(DressingTest, TheArmiesLaneStaysClearAndTheRandomSequenceIsTheSame) {
  auto piece = bf::Prefab::FromCode("Rock", [](bf::GameObject&) {});
  const auto scatter = [&](float halfWidth) {
    Built("Scenery", [&](bf::GameObject& o) {
      auto* s = o.AddComponent<RandomObjectsSpawner>();
      s->objects.push_back({"Rock", piece});
      s->objectsToSpawn = 300;
      s->laneFromX = -36;
      s->laneToX = 26;
      s->laneHalfWidth = halfWidth;
    });
    // Seeded after building and right before the start, so both runs draw from the same point. The
    // bits returned afterwards match only if both runs took the same draws from the sequence.
    bf::Random::InitState(5);
    engine.RunPendingStarts();
    return bf::Random::NextBits();
  };
  const uint64_t withoutLane = scatter(0);
  for (bf::Transform* root : bf::Engine::current().activeScene().roots()) bf::Destroy(&root->gameObject());
  // Destroy is deferred, so a step is needed before the second run. Otherwise the first run's
  // rocks would be counted with it.
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(scatter(10), withoutLane) << "moving pieces out of the lane draws nothing more";
  int inLane = 0, beside = 0;
  for (bf::Transform* root : bf::Engine::current().activeScene().roots()) {
    if (root->gameObject().name != "Rock") continue;
    const bf::Vector3 p = root->position();
    // The comparison is strict: a rock moved exactly to z 10 or -10 stands on the lane's edge and
    // counts as outside.
    if (p.x >= -36 && p.x <= 26 && std::abs(p.z) < 10) ++inLane;
    if (p.x >= -36 && p.x <= 26) ++beside;
  }
  EXPECT_EQ(inLane, 0);
  EXPECT_GT(beside, 0) << "the field beside the lane is still dressed";
}

TEST_F(DressingTest, NothingIsScatteredForACountOfZeroOrLess) {
  auto piece = bf::Prefab::FromCode("Rock", [](bf::GameObject&) {});
  Built("Scenery", [&](bf::GameObject& o) {
    auto* s = o.AddComponent<RandomObjectsSpawner>();
    s->objects.push_back({"Rock", piece});
    s->objectsToSpawn = -3;
  });
  engine.RunPendingStarts();
  // The one root left is the Scenery object itself.
  EXPECT_EQ(bf::Engine::current().activeScene().roots().size(), 1u);
}

}  // namespace
