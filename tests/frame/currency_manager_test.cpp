/*
 * Checks how kills become battle earnings and how those earnings reach the saved wallet.
 * WalletScene builds the hub, the label and the wallet, and the tests raise on the hub the events
 * a battle would raise. They then compare the running coins, the label, the stored total and the
 * number of announced changes. Values that the wallet should find at start-up have to be in the
 * store before the scene is built.
 */
#include "frame/currency_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "frame_test_support.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "screens/game_ui_manager.h"

namespace {

// A level scene's wallet with the hub it listens to and the battle screen's earnings label.
struct WalletScene {
  // The hub is built first so that EventManager::Instance is set for what follows, and the label
  // exists before the callback hands it to the screen. The counter subscribes after the pending
  // starts have run, so totalChanges leaves out anything announced during start-up.
  WalletScene() {
    frame_test::Build("EventManager", [](bf::GameObject& o) { o.AddComponent<EventManager>(); });
    label = bf::CreateGameObject("CurrentCoins")->AddComponent<bf::Text>();
    // A placeholder that differs from any amount, so a later "0" proves that the label was
    // written.
    label->text = "-";
    frame_test::Build(
        "GameUI", [this](bf::GameObject& o) { o.AddComponent<GameUIManager>()->currentCoinsText = label; });
    wallet = frame_test::Build("Wallet", [](bf::GameObject& o) {
               o.AddComponent<CurrencyManager>();
             })->GetComponent<CurrencyManager>();
    engine.RunPendingStarts();
    EventManager::Instance->OnTotalCoinsChanged.Subscribe([this] { ++totalChanges; });
    enemy = bf::CreateGameObject("Orc");
  }
  // Passes the same object each time. The wallet counts raises, not distinct enemies, so one
  // object can stand for many kills.
  void EnemiesDie(int count) const {
    for (int i = 0; i < count; ++i) EventManager::Instance->RemoveEnemy.Raise(enemy);
  }

  // Has to exist before the constructor creates objects. The pointers below only refer to those
  // objects and do not own them.
  bf::Engine engine;
  bf::Text* label = nullptr;
  CurrencyManager* wallet = nullptr;
  bf::GameObject* enemy = nullptr;
  int totalChanges = 0;
};

class CurrencyManagerTest : public ::testing::Test {
 protected:
  // Lives in the fixture and not in WalletScene, so a test can write stored values before it
  // builds the scene.
  frame_test::FreshStore store;
};

TEST_F(CurrencyManagerTest, FreshInstallationStartsWithAnEmptyWalletAndASecondStartLeavesItAlone) {
  frame_test::TempFolder data;
  {
    // The block plays the first run of the game. At its end the scene is destroyed before the
    // store, and both are gone when the second store opens the same folder.
    frame_test::FreshStore onDisk(data.path());
    WalletScene first;
    EXPECT_EQ(first.wallet->GetTotalCoins(), 0);
    EXPECT_TRUE(bf::PlayerPrefs::HasKey(SavedKeys::Coins));
    EXPECT_TRUE(bf::PlayerPrefs::HasKey(SavedKeys::IfGameStartedFristTime));
    EXPECT_EQ(first.label->text, "0");  // the battle screen starts at nothing earned
    first.wallet->SetTotalCoins(250);
  }
  frame_test::FreshStore restarted(data.path());
  WalletScene second;
  EXPECT_EQ(second.wallet->GetTotalCoins(), 250);
  EXPECT_EQ(second.totalChanges, 0);
}

// One row holds the balance and kills to begin with, the events to raise, and the expected
// results. walletAfter is the stored total, while earnedAfter is what the manager still holds as
// this battle's earnings.
struct PayoutCase {
  const char* name;
  int walletBefore;
  int enemiesKilled;
  bool won;
  bool lost;
  bool nextLevel;
  int walletAfter;
  int earnedAfter;
  int totalChanges;
};
// GoogleTest finds this by argument lookup and prints the row's name in messages instead of the
// struct's raw bytes.
void PrintTo(const PayoutCase& c, std::ostream* out) { *out << c.name; }

class BattleEarnings : public CurrencyManagerTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(BattleEarnings, PaysIntoTheWalletOnlyOnVictory) {
  const PayoutCase& c = GetParam();
  // With both keys written before the scene is built, the wallet starts as on a later run and
  // keeps walletBefore instead of beginning empty.
  bf::PlayerPrefs::SetInt(SavedKeys::IfGameStartedFristTime, 0);
  bf::PlayerPrefs::SetInt(SavedKeys::Coins, c.walletBefore);
  WalletScene scene;
  scene.EnemiesDie(c.enemiesKilled);
  EXPECT_EQ(scene.wallet->coins, c.enemiesKilled * CurrencyManager::kCoinsPerEnemy);
  EXPECT_EQ(scene.label->text, std::to_string(scene.wallet->coins));
  // The order matters when a row sets several flags: with 5 coins and two kills, the win stores 5
  // + 20 = 25, then the loss clears the earnings to 0 but takes nothing back.
  if (c.won) EventManager::Instance->OnBattleWon.Raise();
  if (c.lost) EventManager::Instance->OnBattleLost.Raise();
  if (c.nextLevel) EventManager::Instance->OnNextLevel.Raise();
  EXPECT_EQ(scene.wallet->GetTotalCoins(), c.walletAfter);
  EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::Coins), c.walletAfter);
  EXPECT_EQ(scene.wallet->coins, c.earnedAfter);
  EXPECT_EQ(scene.totalChanges, c.totalChanges);
}

// A win pays but keeps the earnings: 30 + 7 * 10 = 100, with 70 still held. A loss or the next
// level clears them. A win without kills still announces one change. In the last row INT_MAX - 5 +
// 10 would overflow an int, so the total stops at INT_MAX while the earnings stay 10.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, BattleEarnings,
    ::testing::Values(PayoutCase{"WonWithSevenKills", 30, 7, true, false, false, 100, 70, 1},
                      PayoutCase{"LostWithSevenKills", 30, 7, false, true, false, 30, 0, 0},
                      PayoutCase{"WonThenNextLevel", 0, 3, true, false, true, 30, 0, 1},
                      PayoutCase{"WonAndLostWithinTheVictoryDelay", 5, 2, true, true, false, 25, 0, 1},
                      PayoutCase{"WonWithoutKills", 40, 0, true, false, false, 40, 0, 1},
                      PayoutCase{"WalletAtTheTopStaysThere", INT_MAX - 5, 1, true, false, false, INT_MAX, 10,
                                 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The victory pays 4 * 10 = 40 into an empty wallet, and adding the kept 40 again gives 80. This
// works only until the earnings are cleared. The two changes are the victory's payment and the
// direct call.
TEST_F(CurrencyManagerTest, DoubledRewardPaysTheKeptEarningsOnceMore) {
  WalletScene scene;
  scene.EnemiesDie(4);
  EventManager::Instance->OnBattleWon.Raise();
  CurrencyManager& wallet = *CurrencyManager::Instance;
  wallet.SetTotalCoins(wallet.GetTotalCoins() + wallet.coins);
  EXPECT_EQ(wallet.GetTotalCoins(), 80);
  EXPECT_EQ(scene.totalChanges, 2);
}

TEST_F(CurrencyManagerTest, SetTotalCoinsStoresWhateverItIsGivenAndAnnouncesIt) {
  WalletScene scene;
  for (int amount : {500, -20, 0}) {
    scene.wallet->SetTotalCoins(amount);
    // The default matches none of the amounts, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::Coins, 12345), amount);
  }
  EXPECT_EQ(scene.totalChanges, 3);
}

TEST_F(CurrencyManagerTest, WalletReadsTheStoreEveryTime) {
  WalletScene scene;
  bf::PlayerPrefs::SetInt(SavedKeys::Coins, 77);  // written behind the wallet's back
  EXPECT_EQ(scene.wallet->GetTotalCoins(), 77);
}

TEST_F(CurrencyManagerTest, SecondWalletInTheSceneDestroysItsObjectAndEarningsCountOnce) {
  bf::Engine engine;
  frame_test::Build("EventManager", [](bf::GameObject& o) { o.AddComponent<EventManager>(); });
  auto* first = frame_test::Build("Wallet", [](bf::GameObject& o) {
                  o.AddComponent<CurrencyManager>();
                })->GetComponent<CurrencyManager>();
  // A handle tests false once its object is destroyed, where a raw pointer would dangle.
  bf::Handle<bf::GameObject> newcomer =
      frame_test::Build("Wallet (2)", [](bf::GameObject& o) { o.AddComponent<CurrencyManager>(); });
  engine.RunPendingStarts();
  EXPECT_EQ(CurrencyManager::Instance.get(), first);
  // Destruction waits for the end of a frame, so the handle can be checked only after this step.
  engine.Step(frame_test::kFrame);
  EXPECT_FALSE(newcomer);

  // A null enemy still counts as a kill.
  EventManager::Instance->RemoveEnemy.Raise(nullptr);
  EventManager::Instance->OnBattleWon.Raise();
  // If the second wallet had kept listening, one kill and one win would have paid 10 twice.
  EXPECT_EQ(first->GetTotalCoins(), 10);
}

}  // namespace
