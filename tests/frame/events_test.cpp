/*
 * Checks how events call their handlers: in the order of subscription, with the raised argument,
 * and without those whose owning component is gone. A handler can be subscribed alone or together
 * with a component that ties it to that component's life. Tests that use components create an
 * engine first and step it to carry out a destruction.
 */
#include "frame/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_test_support.h"
#include "platform/core/engine.h"

namespace {

// OnSpawn writes through seen, so a test has to set it before a raise that reaches OnSpawn. The
// destruction test subscribes lambdas instead and can leave it null.
struct Listener : bf::Component {
  std::vector<bf::Vector3>* seen = nullptr;
  void OnSpawn(const bf::Vector3& at) { seen->push_back(at); }
};

TEST(EventOf, RaisingWithoutHandlersDoesNothing) {
  Event plain;
  IntEvent ints;
  FloatEvent floats;
  ObjectEvent objects;
  Vector3Event positions;
  ItemTypeEvent items;
  plain.Raise();
  ints.Raise(3);
  floats.Raise(0.5f);
  objects.Raise(nullptr);
  positions.Raise({1, 2, 3});
  items.Raise(ItemType::Hero);
  // The counts are unsigned, so their sum is 0 only when each of them is 0.
  EXPECT_EQ(plain.handlerCount() + ints.handlerCount() + items.handlerCount(), 0u);
}

TEST(EventOf, HandlersRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
  IntEvent event;
  std::vector<std::string> log;
  auto first = [&log](int v) { log.push_back("first " + std::to_string(v)); };
  event.Subscribe(first);
  event.Subscribe([&log](int v) { log.push_back("second " + std::to_string(v)); });
  // The repeat gets its own place at the end and does not join the first entry, hence "first 7" on
  // both sides of "second 7".
  event.Subscribe(first);
  event.Raise(7);
  EXPECT_EQ(log, (std::vector<std::string>{"first 7", "second 7", "first 7"}));
}

TEST(EventOf, HandlerOfADestroyedComponentIsSkipped) {
  bf::Engine engine;
  Event event;
  std::vector<std::string> log;
  bf::GameObject* doomed = bf::CreateGameObject("Doomed");
  bf::GameObject* kept = bf::CreateGameObject("Kept");
  auto* doomedListener = doomed->AddComponent<Listener>();
  auto* keptListener = kept->AddComponent<Listener>();
  event.Subscribe(doomedListener, [&log] { log.push_back("doomed"); });
  event.Subscribe([&log] { log.push_back("free"); });
  event.Subscribe(keptListener, [&log] { log.push_back("kept"); });

  bf::Destroy(doomed);
  event.Raise();  // destruction waits for the end of the frame: the component still exists
  engine.Step(frame_test::kFrame);
  event.Raise();
  // The first raise logs all three and the second only "free" and "kept". The handler without an
  // owner is not tied to any component, so it keeps running.
  EXPECT_EQ(log, (std::vector<std::string>{"doomed", "free", "kept", "free", "kept"}));
}

TEST(EventOf, BoundMemberFunctionReceivesTheArgument) {
  bf::Engine engine;
  Vector3Event event;
  std::vector<bf::Vector3> seen;
  auto* listener = bf::CreateGameObject("Listener")->AddComponent<Listener>();
  listener->seen = &seen;
  // The listener is both the object the function is called on and the owner whose destruction ends
  // the calls.
  event.Subscribe(listener, &Listener::OnSpawn);
  event.Raise({1, 0, -2});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], bf::Vector3(1, 0, -2));

  bf::Destroy(&listener->gameObject());
  engine.Step(frame_test::kFrame);
  event.Raise({5, 5, 5});  // would touch a freed component if it were not skipped
  EXPECT_EQ(seen.size(), 1u);
}

// Each raise runs the handlers present when it began and adds one more. The first leaves late at
// 0, and the second runs the one added by the first, giving 1.
TEST(EventOf, HandlerSubscribedWhileRaisingWaitsForTheNextRaise) {
  Event event;
  int late = 0;
  event.Subscribe([&] { event.Subscribe([&late] { ++late; }); });
  event.Raise();
  EXPECT_EQ(late, 0);
  event.Raise();
  EXPECT_EQ(late, 1);
}

}  // namespace
