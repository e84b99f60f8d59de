/*
 * Exercises pools of reusable scene objects: declared on the manager, made at run time, or read
 * from a scene file. A test builds a manager, takes copies with NextFree, gives them back with
 * ReleaseObject and compares pointers and counts to see which copy came out and whether the pool
 * grew. A copy counts as free while it is inactive in the hierarchy, whoever switched it off, and
 * the earliest made free copy goes first. The pool's list of copies is in order of making, which
 * is why tests compare against its front, back and indexes.
 */
#include "frame/object_pools_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_test_support.h"
#include "platform/assets/prefab.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"

namespace {

// A projectile that counts its activations, as an arrow starts its flight on activation.
struct Projectile : bf::Component {
  // Goes up by one per activation, so a test can tell a copy that was really switched on again
  // from one that was merely returned.
  int enabled = 0;
  void OnEnable() override { ++enabled; }
};

class ObjectPoolsTest : public ::testing::Test {
 protected:
  // Makes a template from code, so the fixture needs no assets folder; copies carry the template's
  // name and a Projectile on their root.
  static bf::PrefabRef Template(const std::string& name) {
    return {name, bf::Prefab::FromCode(name, [](bf::GameObject& root) { root.AddComponent<Projectile>(); })};
  }

  // The list is set before the creation hooks run, and the pools are ready when Build returns: the
  // tests use them without running start-up hooks or a frame. The lambda may capture by reference
  // because Build calls it before returning.
  ObjectPoolsManager* MakeManager(std::vector<PoolIdentifier> pools) {
    return frame_test::Build("Pools",
                             [&](bf::GameObject& o) {
                               o.AddComponent<ObjectPoolsManager>()->initialAvailablePools = std::move(pools);
                             })
        ->GetComponent<ObjectPoolsManager>();
  }

  // Null when the manager has no child of that name, which is how a test shows that an unknown
  // pool left no holder behind.
  static bf::GameObject* Holder(ObjectPoolsManager& manager, const std::string& pool) {
    bf::Transform* t = manager.transform().Find(pool);
    return t ? &t->gameObject() : nullptr;
  }
  // For existing pools only: FindPool gives null for an unknown name, and the result is used here
  // unchecked.
  static size_t CopiesOf(ObjectPoolsManager& manager, const std::string& pool) {
    return manager.FindPool(pool)->objects().size();
  }

  bf::Engine engine;
  bf::PrefabRef arrow = Template("Arrow");
  bf::PrefabRef ball = Template("CannonBall");
};

TEST_F(ObjectPoolsTest, DeclaredPoolsHangTheirFreeCopiesUnderHoldersNamedAfterThem) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 4}, {"CannonBalls", ball, 2}});
  EXPECT_EQ(ObjectPoolsManager::Instance.get(), manager);
  for (auto [name, count] : {std::pair<std::string, size_t>{"PlayerArrows", 4}, {"CannonBalls", 2}}) {
    bf::GameObject* holder = Holder(*manager, name);
    ASSERT_NE(holder, nullptr) << name;
    EXPECT_EQ(holder->transform().childCount(), static_cast<int>(count)) << name;
    ASSERT_EQ(CopiesOf(*manager, name), count) << name;
    for (const auto& copy : manager->FindPool(name)->objects()) {
      EXPECT_FALSE(copy->activeSelf());
      EXPECT_EQ(copy->transform().parent(), &holder->transform());
    }
  }
}

// The pool starts with nothing to hand out, so the first take goes through growth: the count moves
// from 0 to 1 and the new copy joins the same holder as copies made up front.
TEST_F(ObjectPoolsTest, PoolStartingEmptyMakesItsFirstCopyOnFirstTake) {
  ObjectPoolsManager* manager = MakeManager({{"OrcArrows", arrow, 0}});
  EXPECT_EQ(Holder(*manager, "OrcArrows")->transform().childCount(), 0);
  bf::GameObject* first = manager->NextFree("OrcArrows");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->transform().parent(), &Holder(*manager, "OrcArrows")->transform());
  EXPECT_EQ(CopiesOf(*manager, "OrcArrows"), 1u);
}

// Two takes use up the two starting copies without growth; the third finds none free and makes
// one, so the count goes from 2 to 3. The new copy is appended, which keeps the list in order of
// making.
TEST_F(ObjectPoolsTest, PoolGrowsByOneWhenEveryCopyIsInUse) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 2}});
  bf::GameObject* a = manager->NextFree("PlayerArrows");
  bf::GameObject* b = manager->NextFree("PlayerArrows");
  EXPECT_EQ(CopiesOf(*manager, "PlayerArrows"), 2u);
  bf::GameObject* c = manager->NextFree("PlayerArrows");
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(CopiesOf(*manager, "PlayerArrows"), 3u);
  EXPECT_EQ(Holder(*manager, "PlayerArrows")->transform().childCount(), 3);
  EXPECT_EQ(manager->FindPool("PlayerArrows")->objects().back().get(), c);
}

TEST_F(ObjectPoolsTest, ReleasedCopyIsTheFirstTakenAgainAndReactivated) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 3}});
  bf::GameObject* first = manager->NextFree("PlayerArrows");
  bf::GameObject* second = manager->NextFree("PlayerArrows");
  bf::GameObject* third = manager->NextFree("PlayerArrows");
  ASSERT_TRUE(first && second && third);
  // Read as a baseline because this copy has been activated already; the retake below must add
  // exactly one.
  const int activations = second->GetComponent<Projectile>()->enabled;

  manager->ReleaseObject("PlayerArrows", second);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(manager->NextFree("PlayerArrows"), second);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_EQ(second->GetComponent<Projectile>()->enabled, activations + 1);
  EXPECT_EQ(CopiesOf(*manager, "PlayerArrows"), 3u);
}

// Copies 3, 1 and 4 come back in that order, yet 1 and then 3 are taken. With 0 released, 0 and 4
// are free and go out in that order. Then all five are in use, so the next take makes a sixth.
TEST_F(ObjectPoolsTest, TheEarliestMadeFreeCopyIsTakenFirstWhateverOrderTheyCameBackIn) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 5}});
  std::vector<bf::GameObject*> taken;
  for (int i = 0; i < 5; ++i) taken.push_back(manager->NextFree("PlayerArrows"));
  for (int i : {3, 1, 4}) manager->ReleaseObject("PlayerArrows", taken[static_cast<size_t>(i)]);
  EXPECT_EQ(manager->NextFree("PlayerArrows"), taken[1]);
  EXPECT_EQ(manager->NextFree("PlayerArrows"), taken[3]);
  manager->ReleaseObject("PlayerArrows", taken[0]);
  EXPECT_EQ(manager->NextFree("PlayerArrows"), taken[0]);
  EXPECT_EQ(manager->NextFree("PlayerArrows"), taken[4]);
  bf::GameObject* grown = manager->NextFree("PlayerArrows");
  EXPECT_EQ(CopiesOf(*manager, "PlayerArrows"), 6u);
  EXPECT_EQ(manager->FindPool("PlayerArrows")->objects().back().get(), grown);
}

TEST_F(ObjectPoolsTest, ACopySwitchedOffByOtherCodeIsFreeAndOneSwitchedOnIsInUse) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 3}});
  // A reference to the pool's own list, not a snapshot. The takes below yield copies 1, 0 and 2
  // and leave the count at 3.
  const auto& copies = manager->FindPool("PlayerArrows")->objects();
  copies[0]->SetActive(true);  // taken out of the pool's hands by someone else
  EXPECT_EQ(manager->NextFree("PlayerArrows"), copies[1].get());
  copies[0]->SetActive(false);  // and put down again without a release
  EXPECT_EQ(manager->NextFree("PlayerArrows"), copies[0].get());
  EXPECT_EQ(manager->NextFree("PlayerArrows"), copies[2].get());
  EXPECT_EQ(CopiesOf(*manager, "PlayerArrows"), 3u);
}

// Being free depends on activity in the hierarchy, not on the copy's own switch. Both copies were
// taken and left switched on, so turning the holder off makes them free and turning it back on
// puts both in use again; the last take therefore grows the pool from 2 to 3.
TEST_F(ObjectPoolsTest, UnderASwitchedOffHolderEveryCopyCountsAsFree) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 2}});
  bf::GameObject* first = manager->NextFree("PlayerArrows");
  bf::GameObject* second = manager->NextFree("PlayerArrows");
  Holder(*manager, "PlayerArrows")->SetActive(false);
  // Neither is in the scene, so the earliest is handed out, and again, since it stays out of it.
  EXPECT_EQ(manager->NextFree("PlayerArrows"), first);
  EXPECT_EQ(manager->NextFree("PlayerArrows"), first);
  EXPECT_FALSE(first->activeInHierarchy());
  Holder(*manager, "PlayerArrows")->SetActive(true);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_NE(manager->NextFree("PlayerArrows"), first);
  EXPECT_EQ(CopiesOf(*manager, "PlayerArrows"), 3u);
}

// A lookup by an unknown name must not create a pool as a side effect, nor take a copy from
// another one.
TEST_F(ObjectPoolsTest, UnknownNameTakesNothingAndChangesNoPool) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 2}});
  EXPECT_EQ(manager->NextFree("Fireballs"), nullptr);
  EXPECT_EQ(manager->FindPool("Fireballs"), nullptr);
  EXPECT_EQ(Holder(*manager, "Fireballs"), nullptr);
  EXPECT_EQ(CopiesOf(*manager, "PlayerArrows"), 2u);
  for (const auto& copy : manager->FindPool("PlayerArrows")->objects()) EXPECT_FALSE(copy->activeSelf());
}

TEST_F(ObjectPoolsTest, ReleaseOnlyDeactivates) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 1}, {"CannonBalls", ball, 1}});
  bf::GameObject* shot = manager->NextFree("PlayerArrows");
  // Moved away from where it started, so the check after the release shows that the position is
  // left as it was.
  shot->transform().setPosition({3, 1, 7});

  manager->ReleaseObject("Fireballs", shot);  // unknown name: left active and untouched
  EXPECT_TRUE(shot->activeSelf());

  manager->ReleaseObject("CannonBalls", shot);  // another pool's name still frees it for its own pool
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_EQ(shot->transform().position(), bf::Vector3(3, 1, 7));
  manager->ReleaseObject("PlayerArrows", shot);  // already free: nothing changes
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_EQ(manager->NextFree("PlayerArrows"), shot);
  EXPECT_EQ(CopiesOf(*manager, "PlayerArrows"), 1u);
  EXPECT_EQ(CopiesOf(*manager, "CannonBalls"), 1u);
}

// Leaving the count out gives three copies, as Sparks shows, while Smoke passes its own count of
// 5.
TEST_F(ObjectPoolsTest, PoolsMadeAtRunTime) {
  ObjectPoolsManager* manager = MakeManager({});
  manager->CreatePoolForObject("Sparks", arrow);
  EXPECT_EQ(CopiesOf(*manager, "Sparks"), 3u);
  manager->CreatePoolForObject("Smoke", ball, 5);
  EXPECT_EQ(CopiesOf(*manager, "Smoke"), 5u);

  // Bad calls cost their pool, never the game.
  manager->CreatePoolForObject("Sparks", ball, 1);
  // The second call asked for one ball under a taken name; three copies still named Arrow show
  // that the first pool stayed whole.
  EXPECT_EQ(CopiesOf(*manager, "Sparks"), 3u);
  EXPECT_EQ(manager->FindPool("Sparks")->objects().front()->name, "Arrow");
  EXPECT_EQ(Holder(*manager, "Sparks")->transform().childCount(), 3);
  // A negative count is treated as zero: the pool exists, empty, and makes its first copy when one
  // is asked for.
  manager->CreatePoolForObject("Embers", ball, -4);
  EXPECT_EQ(CopiesOf(*manager, "Embers"), 0u);
  EXPECT_NE(manager->NextFree("Embers"), nullptr);
}

TEST_F(ObjectPoolsTest, NewcomerOverwritesTheRegistration) {
  ObjectPoolsManager* first = MakeManager({{"PlayerArrows", arrow, 1}});
  ObjectPoolsManager* second = MakeManager({{"OrcArrows", arrow, 1}});
  EXPECT_EQ(ObjectPoolsManager::Instance.get(), second);
  EXPECT_NE(first->FindPool("PlayerArrows"), nullptr);  // the old one keeps its pools, unregistered
  bf::Destroy(&second->gameObject());
  // Destruction takes effect at the end of the frame, so a frame is needed before looking. The
  // slot is then empty; it does not fall back to the older manager, though that one still exists.
  engine.Step(frame_test::kFrame);
  EXPECT_FALSE(ObjectPoolsManager::Instance);
}

TEST_F(ObjectPoolsTest, CopyDestroyedByOtherCodeIsNeverHandedOut) {
  ObjectPoolsManager* manager = MakeManager({{"PlayerArrows", arrow, 2}});
  bf::GameObject* doomed = manager->FindPool("PlayerArrows")->objects().front().get();
  // This is the copy that would have gone out first, so the take has to pass over it.
  bf::Destroy(doomed);
  engine.Step(frame_test::kFrame);
  bf::GameObject* taken = manager->NextFree("PlayerArrows");
  ASSERT_NE(taken, nullptr);
  // Index 1 is still the second copy, since the destroyed one keeps its place in the list.
  EXPECT_EQ(taken, manager->FindPool("PlayerArrows")->objects()[1].get());
}

TEST(ObjectPoolsData, SceneFileDeclaresThePoolsAndLoadingReportsBadOnes) {
  frame_test::TempAssets assets;
  assets.Write("prefabs/Arrow.json", R"({"name":"Arrow"})");
  assets.Write("scenes/A.json", R"({"objects":[{"name":"Pools","components":[{"type":"ObjectPoolsManager",
    "initialAvailablePools":[{"poolName":"PlayerArrows","objectToPool":"Arrow","startingPoolNumber":2}]}]}]})");
  assets.Write("scenes/B.json", R"({"objects":[{"name":"Pools","components":[{"type":"ObjectPoolsManager",
    "initialAvailablePools":[{"poolName":"PlayerArrows","objectToPool":"Arrow","startingPoolNumber":2},
                             {"poolName":"PlayerArrows","objectToPool":"Arrow","startingPoolNumber":-1},
                             {"poolName":"CannonBalls","startingPoolNumber":1}]}]}]})");
  bf::Engine engine;
  bf::AssetDatabase& database = assets.Install();

  bf::SceneManager::LoadSceneNow("A");
  ASSERT_TRUE(ObjectPoolsManager::Instance);
  bf::Transform* holder = ObjectPoolsManager::Instance->transform().Find("PlayerArrows");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->childCount(), 2);
  EXPECT_EQ(holder->GetChild(0)->gameObject().name, "Arrow");

  // BuildScene gathers problems in the context instead of throwing, so one pass over scene B
  // reports three. Indexes in the paths count from zero: 1 is the second PlayerArrows entry,
  // faulty in both name and count, and 2 is the pool without a template.
  bf::LoadContext ctx;
  bf::SceneManager::BuildScene(database, "B", ctx);
  const std::string at = "scenes/B.json: /objects/0/components/0/initialAvailablePools/";
  EXPECT_EQ(
      ctx.errors,
      (std::vector<std::string>{
          at + "1/poolName: a pool named \"PlayerArrows\" is declared twice (pool names must be unique)",
          at + "1/startingPoolNumber: a pool cannot start with -1 copies",
          at + "2/objectToPool: a pool needs a template to copy"}));
  // Loading the same scene for real turns those problems into an exception.
  EXPECT_THROW(bf::SceneManager::LoadSceneNow("B"), bf::AssetError);
  EXPECT_TRUE(ObjectPoolsManager::Instance);  // the scene that failed to load changed nothing
}

}  // namespace
