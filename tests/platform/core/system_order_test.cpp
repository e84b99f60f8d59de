// The frame order of the engine's systems: each phase runs them by their declared order, however
// and whenever they were installed, and one installed in the middle of a phase joins from the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/physics_world.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"

namespace {

// Shared by all the probes in the file, so each test that reads it clears it first; otherwise
// calls from an earlier test would be counted.
std::vector<std::string> systemCalls;

// The order is a template argument, so each value makes a type of its own, while two probes of one
// order share a type and are told apart by name.
template <int Order>
class Probe : public bf::EngineSystem {
 public:
  explicit Probe(std::string name = "probe " + std::to_string(Order)) : name_(std::move(name)) {}
  int order() const override { return Order; }
  void BeginFrame() override { systemCalls.push_back(name_ + " begin"); }
  void Update(float) override { systemCalls.push_back(name_ + " update"); }
  void EndFrame() override { systemCalls.push_back(name_ + " end"); }

 private:
  std::string name_;
};

// The probe of order 20 is always added last, so it has to be sorted in between the others in both
// rounds. Each phase finishes for all three before the next begins.
TEST(SystemOrder, EveryPhaseRunsTheSystemsByTheirOrderWhateverTheInstallationOrder) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "installed last first" : "installed first first");
    systemCalls.clear();
    bf::Engine engine;
    if (reversed) {
      engine.AddSystem(std::make_unique<Probe<30>>());
      engine.AddSystem(std::make_unique<Probe<10>>());
    } else {
      engine.AddSystem(std::make_unique<Probe<10>>());
      engine.AddSystem(std::make_unique<Probe<30>>());
    }
    engine.AddSystem(std::make_unique<Probe<20>>());
    engine.Step(1.0f / 60);
    EXPECT_EQ(systemCalls, (std::vector<std::string>{"probe 10 begin", "probe 20 begin", "probe 30 begin", "probe 10 update",
                                               "probe 20 update", "probe 30 update", "probe 10 end", "probe 20 end",
                                               "probe 30 end"}));
  }
}

// Two systems of the same type and order are both kept, and the tie is settled by which was added
// first.
TEST(SystemOrder, EqualOrdersKeepTheirInstallationOrder) {
  systemCalls.clear();
  bf::Engine engine;
  engine.AddSystem(std::make_unique<Probe<5>>("first"));
  engine.AddSystem(std::make_unique<Probe<5>>("second"));
  engine.Step(1.0f / 60);
  ASSERT_GE(systemCalls.size(), 2u);
  EXPECT_EQ(systemCalls[0], "first begin");
  EXPECT_EQ(systemCalls[1], "second begin");
}

// A system that installs another while its phase runs: the newcomer waits for the next phase.
class Installer : public bf::EngineSystem {
 public:
  int order() const override { return 0; }
  // The newcomer's order of -1 sorts before this system's 0, so it lands ahead of the one now
  // running. The flag limits this to one installation; without it the second Step would add
  // another.
  void Update(float) override {
    if (!done_) bf::Engine::current().AddSystem(std::make_unique<Probe<-1>>("newcomer"));
    done_ = true;
  }

 private:
  bool done_ = false;
};

// The first Step has the newcomer miss BeginFrame and Update and log just its EndFrame. The second
// adds begin, update and end, which makes 1 + 3 = 4 entries.
TEST(SystemOrder, ASystemInstalledDuringAPhaseJoinsFromTheNextOne) {
  systemCalls.clear();
  bf::Engine engine;
  engine.AddSystem(std::make_unique<Installer>());
  engine.Step(1.0f / 60);
  EXPECT_EQ(systemCalls, (std::vector<std::string>{"newcomer end"}));
  engine.Step(1.0f / 60);
  EXPECT_EQ(systemCalls.size(), 4u);
}

TEST(SystemOrder, TheEnginesOwnSystemsTakeTheirPlacesFromTheOneList) {
  bf::Engine engine;
  // First use in the opposite of their frame order.
  bf::UiSystem::Get();
  bf::TweenSystem::Get();
  bf::NavigationSystem::Get();
  bf::PhysicsWorld::Get();
  bf::InputSystem::Get();
  EXPECT_EQ(&bf::Engine::current().GetOrAddSystem<bf::UiSystem>(), &bf::UiSystem::Get()) << "one of each";
  // Listed in the expected frame order: input, physics, navigation, tweens, UI.
  const int orders[] = {bf::InputSystem::Get().order(), bf::PhysicsWorld::Get().order(),
                        bf::NavigationSystem::Get().order(), bf::TweenSystem::Get().order(), bf::UiSystem::Get().order()};
  // The comparison is strict, because two equal orders would let the order of first use decide.
  for (size_t i = 1; i < std::size(orders); ++i) EXPECT_LT(orders[i - 1], orders[i]);
}

}  // namespace
