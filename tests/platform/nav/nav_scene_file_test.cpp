// Navigation set up by a scene file, loaded the way the game loads its battlefields.
#include <gtest/gtest.h>

#include "../assets/asset_fixture.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_system.h"

namespace {

// Writes scene files as JSON, loads them through the scene manager and checks what arrives: a
// built mesh and a walking agent for a good file, an error naming the faulty value for a bad one.
// The log echo is a global switch, so it is turned off for a test and restored afterwards.
class NavSceneFile : public ::testing::Test {
 protected:
  bftest::AssetEngine env;
  void SetUp() override { bf::Debug::SetEcho(false); }
  void TearDown() override { bf::Debug::SetEcho(true); }
};

TEST_F(NavSceneFile, TheBattlefieldsGroundObstaclesAndAgentsComeFromTheFile) {
  env.files.Write("scenes/First.json", R"({"objects": [
      {"name": "Ground", "position": [0, 0, 0],
       "components": [{"type": "NavMeshSurface", "size": [30, 0, 30], "agentRadius": 0.4, "cellSize": 0.25}]},
      {"name": "Tower", "position": [0, 0, 0],
       "components": [{"type": "NavMeshObstacle", "shape": "Cylinder", "radius": 2, "height": 4}]},
      {"name": "Knight", "position": [-8, 0, 0],
       "components": [{"type": "NavMeshAgent", "speed": 5, "stoppingDistance": 1.5,
                       "obstacleAvoidanceType": "LowQualityObstacleAvoidance"}]}]})");
  env.install();
  bf::SceneManager::LoadSceneNow("First");
  bf::NavigationSystem& nav = bf::NavigationSystem::Get();
  ASSERT_TRUE(nav.hasNavMesh());
  // The tower's radius of 2 and the agent's 0.4 clear about 2.4 m around the origin, so no mesh
  // lies within the 1 m searched. Passing nullptr asks just for the yes or no.
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1.0f, nullptr));
  auto* knight = env.engine.activeScene().FindPath("Knight")->GetComponent<bf::NavMeshAgent>();
  ASSERT_NE(knight, nullptr);
  EXPECT_FLOAT_EQ(knight->speed, 5);
  EXPECT_EQ(knight->obstacleAvoidanceType, bf::ObstacleAvoidanceType::LowQualityObstacleAvoidance);
  EXPECT_TRUE(knight->isOnNavMesh());
  knight->SetDestination({8, 0, 0});
  // Runs for at most 600 frames, or 10 seconds. hasPath is part of the condition because the
  // velocity is also zero before the knight sets off, which would end the loop too early.
  for (int i = 0; i < 60 * 10 && !(knight->hasPath() && knight->velocity() == bf::Vector3(0)); ++i)
    env.engine.Step(1.0f / 60.0f);
  // The knight should halt short of the goal by its stopping distance, having gone round the tower
  // on the straight line between.
  EXPECT_NEAR(glm::distance(knight->transform().position(), bf::Vector3(8, 0, 0)), 1.5f, 0.3f);
}

TEST_F(NavSceneFile, BadNavigationValuesAreReportedWithTheirPlace) {
  struct Case {
    const char* component;
    const char* where;
  };
  const Case cases[] = {
      {R"({"type": "NavMeshSurface", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1, 5]})",
       "/objects/0/components/0/triangles"},
      {R"({"type": "NavMeshSurface", "size": [10, 0, 10], "cellSize": 0})", "/objects/0/components/0/cellSize"},
      {R"({"type": "NavMeshAgent", "speed": -2})", "/objects/0/components/0/speed"},
      {R"({"type": "NavMeshObstacle", "shape": "Cylinder", "radius": -1})", "/objects/0/components/0/radius"},
      {R"({"type": "NavMeshObstacle", "shape": "Cone"})", "/objects/0/components/0/shape"},
  };
  env.install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // The same file is rewritten for each case. Since no two cases expect the same place, a
    // message from an earlier text would not match.
    env.files.Write("scenes/Second.json", std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                                              c.component + "]}]}");
    const std::string message = bftest::SceneLoadError("Second");
    EXPECT_NE(message, "") << "the scene loaded";
    // The place is a path into the JSON whose numbers count from 0, so /objects/0/components/0 is
    // the first component of the first object.
    EXPECT_NE(message.find(std::string("scenes/Second.json: ") + c.where), std::string::npos) << message;
  }
}

}  // namespace
