/*
 * Checks the hub that carries the game's events: raising without listeners, repeated handlers,
 * raises made inside handlers, and a second hub in the same engine. Each test starts with one hub
 * already registered as EventManager::Instance. Raisers and subscribers meet only when they use
 * the same hub, which is why the handlers here go through Instance as well.
 */
#include "frame/event_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_test_support.h"
#include "platform/core/engine.h"

namespace {

class EventManagerTest : public ::testing::Test {
 protected:
  // Declared before hub because members are initialised in order, and creating the hub's object
  // needs a running engine.
  bf::Engine engine;
  EventManager* hub = bf::CreateGameObject("EventManager")->AddComponent<EventManager>();
};

TEST_F(EventManagerTest, RegistersAndAcceptsEveryRaiseWithoutSubscribers) {
  ASSERT_EQ(EventManager::Instance.get(), hub);
  hub->OnBattleStart.Raise();
  hub->OnBattleWon.Raise();
  hub->OnBattleLost.Raise();
  hub->OnGamePaused.Raise();
  hub->OnGameResumed.Raise();
  hub->OnNextLevel.Raise();
  hub->OnHeroChanged.Raise();
  hub->OnTabOpen.Raise(1);
  hub->OnShopItemUnlocked.Raise(ItemType::Wizard);
  hub->ClearGrid.Raise();
  hub->OnDeductCoins.Raise(10);
  hub->OnAddCoins.Raise(10);
  hub->OnCoinsChanged.Raise();
  hub->OnTotalCoinsChanged.Raise();
  hub->CharacterIndex.Raise(2);
  hub->HeroIndex.Raise(0);
  hub->RemovePlayer.Raise(&hub->gameObject());
  hub->SpawnPlayer.Raise({1, 0, 1});
  hub->SpawnHero.Raise({0, 0, 0});
  hub->RemoveEnemy.Raise(&hub->gameObject());
  engine.Step(frame_test::kFrame);
  EXPECT_EQ(EventManager::Instance.get(), hub);
}

// Subscribing does not merge duplicates: each call adds an entry, so two raises give 2 and then 4
// runs. Code that wants one run per raise has to subscribe once.
TEST_F(EventManagerTest, HandlerSubscribedTwiceToClearGridRunsTwicePerRaise) {
  int runs = 0;
  auto freeCell = [&runs] { ++runs; };
  hub->ClearGrid.Subscribe(freeCell);
  hub->ClearGrid.Subscribe(freeCell);
  hub->ClearGrid.Raise();
  EXPECT_EQ(runs, 2);
  hub->ClearGrid.Raise();
  EXPECT_EQ(runs, 4);
}

// A tap on a grid cell: the roster's SpawnPlayer handler charges the troop, the budget's
// OnDeductCoins handler announces the change, and the screen redraws; all before the tap returns.
TEST_F(EventManagerTest, NestedRaisesFinishBeforeTheOuterRaiseReturns) {
  std::vector<std::string> log;
  int budget = 30;
  hub->SpawnPlayer.Subscribe([&](bf::Vector3 at) {
    log.push_back("spawn at " + std::to_string(static_cast<int>(at.x)));
    EventManager::Instance->OnDeductCoins.Raise(10);
    log.push_back("spawn done");
  });
  hub->OnDeductCoins.Subscribe([&](int amount) {
    // The budget drops before the change is announced, so the nested redraw reads 30 - 10 = 20 and
    // not the old 30.
    budget -= amount;
    log.push_back("deduct " + std::to_string(amount));
    EventManager::Instance->OnCoinsChanged.Raise();
  });
  hub->OnCoinsChanged.Subscribe([&] { log.push_back("redraw " + std::to_string(budget)); });

  EventManager::Instance->SpawnPlayer.Raise({4, 0, 2});
  log.push_back("tap handled");
  // The log follows the call stack: the deduction and the redraw sit between the two spawn lines.
  // Had raises been queued, "spawn done" would come before "deduct 10".
  EXPECT_EQ(log,
            (std::vector<std::string>{"spawn at 4", "deduct 10", "redraw 20", "spawn done", "tap handled"}));
}

// Each hub keeps its own handlers, so a raise on the second one does not reach the handler
// subscribed through Instance.
TEST_F(EventManagerTest, SecondHubIsIgnoredByRaisersAndSubscribers) {
  auto* second = bf::CreateGameObject("EventManager (2)")->AddComponent<EventManager>();
  EXPECT_EQ(EventManager::Instance.get(), hub);
  int runs = 0;
  EventManager::Instance->OnBattleWon.Subscribe([&runs] { ++runs; });
  second->OnBattleWon.Raise();
  EXPECT_EQ(runs, 0);
  EventManager::Instance->OnBattleWon.Raise();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(bf::Handle<EventManager>(second));  // ignored, not destroyed
}

}  // namespace
