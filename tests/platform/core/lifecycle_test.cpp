// Engine semantics the game relies on: hook order, creation at run time, destruction, activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace {

// Shared by every recorder in this file, one entry for each hook call in the order they ran. It
// outlives the fixture's engine, so hooks that run while the engine is torn down can still write
// to it.
std::vector<std::string> journal;

// Writes the hook's name and the label to the journal on each call. The label comes through the
// constructor because AddComponent on a live object runs Awake before it returns, too early for a
// label set afterwards.
struct Recorder : bf::Component {
  std::string label;
  explicit Recorder(std::string l = "") : label(std::move(l)) {}
  void Awake() override { journal.push_back("awake " + label); }
  void OnEnable() override { journal.push_back("enable " + label); }
  void Start() override { journal.push_back("start " + label); }
  void Update() override { journal.push_back("update " + label); }
  void FixedUpdate() override { journal.push_back("fixed " + label); }
  void OnDisable() override { journal.push_back("disable " + label); }
  void OnDestroy() override { journal.push_back("destroy " + label); }
};

size_t countOf(const std::string& entry) {
  return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
}
// Gives the first matching entry, or -1 if there is none. As -1 is less than every real index, an
// order check means something only when the earlier entry is known to exist.
long indexOf(const std::string& entry) {
  auto it = std::find(journal.begin(), journal.end(), entry);
  return it == journal.end() ? -1 : it - journal.begin();
}

class Lifecycle : public ::testing::Test {
 protected:
  // The engine member is built before SetUp runs, so the journal starts empty even if building it,
  // or the end of the last test, left entries.
  void SetUp() override { journal.clear(); }
  bf::Engine engine;
  void frame() { engine.Step(1.0f / 60.0f); }
};

// Builds a whole tree without hooks, then finishes it the way a scene load does.
bf::GameObject* buildTree(bf::Engine& engine, const std::vector<std::string>& labels) {
  bf::GameObject* root = engine.CreateGameObject("root");
  root->BeginConstruction();
  for (auto& l : labels) {
    bf::GameObject* o = engine.CreateGameObject(l, &root->transform());
    // Has to come before AddComponent, which on a finished object would run Awake and OnEnable at
    // once, one object at a time.
    o->BeginConstruction();
    o->AddComponent<Recorder>(l);
  }
  // Called on the root alone, and the hooks held back in the whole tree run here.
  engine.FinishConstruction(*root);
  return root;
}

TEST_F(Lifecycle, EveryCreationHookRunsBeforeAnyStartWhateverTheOrder) {
  buildTree(engine, {"c", "a", "b"});
  // Runs the waiting starts without a frame, so no update or fixed entries get into the journal.
  engine.RunPendingStarts();
  long lastAwake = std::max({indexOf("awake a"), indexOf("awake b"), indexOf("awake c")});
  long firstStart = std::min({indexOf("start a"), indexOf("start b"), indexOf("start c")});
  long lastEnable = std::max({indexOf("enable a"), indexOf("enable b"), indexOf("enable c")});
  // The smallest of the three is -1 if any start is missing, so this proves that all three ran
  // before their order is compared.
  ASSERT_GE(firstStart, 0);
  EXPECT_LT(lastAwake, firstStart);
  EXPECT_LT(lastAwake, std::min({indexOf("enable a"), indexOf("enable b"), indexOf("enable c")}));
  EXPECT_LT(lastEnable, firstStart);
}

TEST_F(Lifecycle, ObjectCreatedAtRunTimeAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
  // Puts 1/60 s on the fixed clock. The next frame brings it to 0.033 s, past the 0.02 s step, so
  // the late object meets a fixed step in its very first frame and Start has to come before that
  // too.
  frame();
  bf::GameObject* o = engine.CreateGameObject("late");
  o->AddComponent<Recorder>("late");
  EXPECT_EQ(journal, (std::vector<std::string>{"awake late", "enable late"}));
  frame();
  ASSERT_GE(indexOf("start late"), 0);
  EXPECT_LT(indexOf("start late"), indexOf("update late"));
  EXPECT_LT(indexOf("start late"), indexOf("fixed late"));
}

TEST_F(Lifecycle, FixedStepsComeBeforeTheFramesUpdateHooks) {
  bf::GameObject* o = engine.CreateGameObject("o");
  o->AddComponent<Recorder>("o");
  frame();  // 1/60 s: no fixed step yet (0.02 s)
  // Drops the creation hooks and the first frame's update, so the comparison below can be exact.
  journal.clear();
  frame();  // 2/60 s: one fixed step is due
  EXPECT_EQ(journal, (std::vector<std::string>{"fixed o", "update o"}));
}

TEST_F(Lifecycle, FixedStepCountFollowsScaledTime) {
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(engine.fixedStepCount(), 50);  // one second of 0.02 s steps
  bf::Time::setTimeScale(0.5f);
  // 60 frames at half speed are 0.5 s of game time, or 25 steps, which takes the total from 50 to
  // 75. At scale 0 no more are added.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(engine.fixedStepCount(), 75);
  bf::Time::setTimeScale(0.0f);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(engine.fixedStepCount(), 75);
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndHandlesTurnEmpty) {
  bf::GameObject* parent = engine.CreateGameObject("parent");
  bf::GameObject* child = engine.CreateGameObject("child", &parent->transform());
  child->AddComponent<Recorder>("child");
  // Once the objects are destroyed the raw pointers dangle; from then on only the handles may be
  // asked.
  bf::Handle<bf::GameObject> hp(parent), hc(child);
  bf::Handle<Recorder> hr(child->GetComponent<Recorder>());
  frame();
  bf::Destroy(parent);
  EXPECT_TRUE(hp);  // still there until the frame ends
  EXPECT_TRUE(parent->destroyPending());
  frame();
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  // The child goes because its parent does, and still gets each closing hook exactly once, disable
  // before destroy.
  EXPECT_EQ(countOf("disable child"), 1u);
  EXPECT_EQ(countOf("destroy child"), 1u);
  EXPECT_LT(indexOf("disable child"), indexOf("destroy child"));
}

// A tree destroyed whole (from the scene's roots or from below another object) leaves the scene
// holding exactly the rest, its roots in the order they were made.
TEST_F(Lifecycle, DestroyingATreeLeavesTheSceneTheOtherObjectsAndRootsInOrder) {
  bf::Scene& scene = engine.activeScene();
  // Counted first, so the check below holds whatever the scene already contains.
  const size_t before = scene.allObjects().size();
  bf::GameObject* a = engine.CreateGameObject("a");
  bf::GameObject* b = engine.CreateGameObject("b");
  bf::GameObject* c = engine.CreateGameObject("c");
  bf::GameObject* b1 = engine.CreateGameObject("b1", &b->transform());
  engine.CreateGameObject("b1x", &b1->transform());
  engine.CreateGameObject("b2", &b->transform());
  bf::GameObject* c1 = engine.CreateGameObject("c1", &c->transform());
  engine.CreateGameObject("c1x", &c1->transform());
  // Looks at the three roots made here only, so other roots in the scene do not matter.
  const auto rootNames = [&] {
    std::vector<std::string> names;
    for (bf::Transform* r : scene.roots())
      if (r->gameObject().name == "a" || r->gameObject().name == "b" || r->gameObject().name == "c")
        names.push_back(r->gameObject().name);
    return names;
  };
  bf::Destroy(b);
  bf::Destroy(c1);
  frame();
  EXPECT_EQ(rootNames(), (std::vector<std::string>{"a", "c"}));
  // Eight objects were made. Destroying b takes four (b, b1, b1x, b2) and c1 takes two (c1, c1x),
  // which leaves a and c.
  EXPECT_EQ(scene.allObjects().size(), before + 2);
  EXPECT_TRUE(c->transform().children().empty());
  EXPECT_EQ(scene.FindPath("a"), a);
  EXPECT_EQ(scene.FindPath("c"), c);
  EXPECT_EQ(scene.FindPath("b"), nullptr);
}

TEST_F(Lifecycle, DestroyAfterDelayCountsGameTimeAndWaitsWhilePaused) {
  bf::GameObject* o = engine.CreateGameObject("o");
  bf::Handle<bf::GameObject> h(o);
  bf::Destroy(o, 0.5f);
  for (int i = 0; i < 20; ++i) frame();  // 0.33 s
  EXPECT_TRUE(h);
  bf::Time::setTimeScale(0);
  // Two seconds of frames at time scale 0, four times the delay, must not bring the end any
  // closer.
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_TRUE(h);
  bf::Time::setTimeScale(1);
  // 20 + 11 = 31 frames are 0.517 s of game time, just past the delay.
  for (int i = 0; i < 11; ++i) frame();  // past 0.5 s of game time
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, DeactivationStopsUpdatesAndReactivationEnablesAgain) {
  bf::GameObject* parent = engine.CreateGameObject("parent");
  bf::GameObject* child = engine.CreateGameObject("child", &parent->transform());
  child->AddComponent<Recorder>("child");
  frame();
  parent->SetActive(false);
  // Switching the parent off leaves the child's own flag set, which is why the child comes back
  // with the parent.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // Cleared after the first start and the disable, so the counts below cover only what happens
  // from here on.
  journal.clear();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(countOf("update child"), 0u);
  parent->SetActive(true);
  frame();
  EXPECT_EQ(countOf("enable child"), 1u);
  EXPECT_EQ(countOf("start child"), 0u);  // start-up happens once in a life
  EXPECT_EQ(countOf("update child"), 1u);
}

TEST_F(Lifecycle, ComponentOnInactiveObjectStartsWhenFirstActivated) {
  bf::GameObject* o = engine.CreateGameObject("o");
  // Switched off before the component is added: Awake still runs at once, but OnEnable and Start
  // wait for the first activation, however many frames pass.
  o->SetActive(false);
  o->AddComponent<Recorder>("o");
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"awake o"}));
  o->SetActive(true);
  frame();
  EXPECT_EQ(countOf("start o"), 1u);
  EXPECT_EQ(countOf("update o"), 1u);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdates) {
  bf::GameObject* o = engine.CreateGameObject("o");
  auto* r = o->AddComponent<Recorder>("o");
  frame();
  journal.clear();
  r->setEnabled(false);
  frame();
  // The one entry comes from setEnabled itself. The exact comparison also rules out an update or a
  // fixed step in the frame that follows.
  EXPECT_EQ(journal, (std::vector<std::string>{"disable o"}));
}

// Hooks that create, destroy and deactivate while the engine walks its lists.
struct Spawner : bf::Component {
  // Makes one object a frame for 50 frames, each with a life of 0.05 s, or about 3 frames, so
  // births and deaths overlap while the engine is walking its components.
  int spawned = 0;
  void Update() override {
    if (spawned < 50) {
      ++spawned;
      bf::GameObject* o = bf::CreateGameObject("spawned");
      o->AddComponent<Recorder>("s");
      bf::Destroy(o, 0.05f);
    }
  }
};
// Switches another object off and destroys its own, both from inside Update. The handle makes the
// first step harmless if the other object is already gone.
struct SelfDestroyer : bf::Component {
  bf::Handle<bf::GameObject> other;
  void Update() override {
    if (other) other->SetActive(false);
    bf::Destroy(&gameObject());
  }
};

TEST_F(Lifecycle, HooksMayCreateDestroyAndDeactivateDuringTheFrame) {
  engine.CreateGameObject("spawner")->AddComponent<Spawner>();
  bf::GameObject* victim = engine.CreateGameObject("victim");
  victim->AddComponent<Recorder>("victim");
  auto* d = engine.CreateGameObject("destroyer")->AddComponent<SelfDestroyer>();
  // AddComponent has already run Awake, but Update waits for the first frame, so setting the
  // target here is early enough. After that frame d dangles.
  d->other = victim;
  // The last object is made on frame 50 and dies a few frames later, so 120 frames leave time for
  // all 50 to start and be destroyed.
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(countOf("start s"), 50u);
  EXPECT_EQ(countOf("destroy s"), 50u);
  // The victim was switched off, not destroyed, so its raw pointer is still good.
  EXPECT_FALSE(victim->activeInHierarchy());
}

struct Base : bf::Component {};
struct Derived : Base {};

TEST_F(Lifecycle, ComponentLookupFindsDerivedTypesOnChildrenAndParents) {
  bf::GameObject* root = engine.CreateGameObject("root");
  bf::GameObject* mid = engine.CreateGameObject("mid", &root->transform());
  bf::GameObject* leaf = engine.CreateGameObject("leaf", &mid->transform());
  auto* d = leaf->AddComponent<Derived>();
  EXPECT_EQ(root->GetComponentInChildren<Base>(), d);
  EXPECT_EQ(leaf->GetComponent<Base>(), d);
  // GetComponent looks at the object itself only; the match two levels down does not count.
  EXPECT_EQ(root->GetComponent<Base>(), nullptr);
  auto* rootBase = root->AddComponent<Base>();
  EXPECT_EQ(leaf->GetComponentInParent<Base>(), d);  // itself first
  // mid has no match of its own, so the search goes on to its parent.
  EXPECT_EQ(mid->GetComponentInParent<Base>(), rootBase);
  mid->SetActive(false);
  // Switching mid off makes leaf inactive too, so only the root's component is found unless
  // inactive objects are asked for.
  EXPECT_EQ(root->GetComponentsInChildren<Base>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Base>(true).size(), 2u);
  EXPECT_EQ(bf::GameObject::Find("root/mid/leaf"), nullptr);  // inactive objects are not found
  // Unlike GameObject::Find, the scene's own path lookup also finds inactive objects.
  EXPECT_EQ(engine.activeScene().FindPath("root/mid/leaf"), leaf);
}

TEST_F(Lifecycle, HandlesToDestroyedObjectsStayEmptyWhileManyObjectsAreMadeAfterThem) {
  std::vector<bf::Handle<bf::GameObject>> gone;
  std::vector<bf::Handle<Recorder>> goneParts;
  for (int i = 0; i < 300; ++i) {
    bf::GameObject* o = engine.CreateGameObject("gone");
    gone.emplace_back(o);
    goneParts.emplace_back(o->AddComponent<Recorder>());
    // Destruction waits for the end of the frame, so all 300 objects are still alive together when
    // the loop ends.
    bf::Destroy(o);
  }
  frame();
  const bf::Handle<bf::GameObject> copied = gone.front();  // a copy made after the death
  std::vector<bf::Handle<bf::GameObject>> made;
  // Far more new objects than the 300 destroyed, so storage the dead ones gave back has every
  // chance of being used again. An old handle must not come to life on a newcomer.
  for (int i = 0; i < 20000; ++i) made.emplace_back(engine.CreateGameObject("made"));
  for (size_t i = 0; i < gone.size(); ++i) {
    EXPECT_FALSE(gone[i]) << "handle " << i;
    EXPECT_FALSE(goneParts[i]) << "handle " << i;
  }
  EXPECT_FALSE(copied);
  EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const auto& h) { return static_cast<bool>(h); }));
}

struct NoFrameCode : bf::Component {};
// Inherits from a class without an Update and adds one, so what the engine learns about the base
// must not be applied to this class.
struct FrameCodeBelow : NoFrameCode {
  void Update() override { journal.push_back("update below"); }
};

TEST_F(Lifecycle, AClassWithItsOwnUpdateIsCalledAfterItsBaseWasFoundToHaveNone) {
  engine.CreateGameObject("plain")->AddComponent<NoFrameCode>();
  // Two frames with only the base class present let the engine meet it first; the derived class is
  // added after that.
  frame();
  frame();
  engine.CreateGameObject("more plain")->AddComponent<NoFrameCode>();
  engine.CreateGameObject("below")->AddComponent<FrameCodeBelow>();
  frame();
  frame();
  // One call for each of the two frames since the component was added.
  EXPECT_EQ(countOf("update below"), 2u);
}

TEST_F(Lifecycle, ObjectsMarkedToSurviveLoadsOutliveTheirScene) {
  bf::GameObject* keep = engine.CreateGameObject("keep");
  keep->AddComponent<Recorder>("keep");
  bf::GameObject* child = engine.CreateGameObject("child", &keep->transform());
  bf::DontDestroyOnLoad(child);  // the whole root goes
  bf::GameObject* lose = engine.CreateGameObject("lose");
  bf::Handle<bf::GameObject> hk(keep), hc(child), hl(lose);
  // No frame runs between the swap and the checks, so the old scene's objects have to be gone by
  // the time this returns.
  engine.ReplaceActiveScene(std::make_unique<bf::Scene>("Next"));
  EXPECT_TRUE(hk);
  EXPECT_TRUE(hc);
  EXPECT_FALSE(hl);
  // The survivor is still found by name, and at the same address, with the new scene active.
  EXPECT_EQ(bf::GameObject::Find("keep"), keep);
  EXPECT_EQ(engine.activeScene().name(), "Next");
}

}  // namespace
