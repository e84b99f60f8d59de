#include "frame/currency_manager.h"

#include <cstdint>
#include <limits>

#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/store/store.h"

namespace {
// A wallet or an earning near the top of the integer range stays there instead of wrapping
// round to a negative count.
int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}
}  // namespace

void CurrencyManager::Awake() { singleton::KeepFirstOrDestroyNewcomer(Instance, *this); }

void CurrencyManager::Start() {
  IfGameStartedFristTime();
  SubscribeToEvents();
  coins = 0;
}

int CurrencyManager::GetTotalCoins() const { return bf::PlayerPrefs::GetInt(SavedKeys::Coins, 0); }

void CurrencyManager::SetTotalCoins(int amount) {
  bf::PlayerPrefs::SetInt(SavedKeys::Coins, amount);
  if (EventManager* hub = EventManager::Instance.get()) hub->OnTotalCoinsChanged.Raise();
}

void CurrencyManager::AddCoins(int amount) {
  coins = SaturatingAdd(coins, amount);
  // The battle screen hears it through the hub: the wallet knows nothing of the screens.
  if (EventManager* hub = EventManager::Instance.get()) hub->OnEarningsChanged.Raise(coins);
}

void CurrencyManager::Initialze() { coins = 0; }

// The player starts with an empty wallet: there is no starting grant.
void CurrencyManager::IfGameStartedFristTime() {
  if (bf::PlayerPrefs::HasKey(SavedKeys::IfGameStartedFristTime)) return;
  bf::PlayerPrefs::SetInt(SavedKeys::Coins, 0);
  bf::PlayerPrefs::SetInt(SavedKeys::IfGameStartedFristTime, 0);
}

void CurrencyManager::SubscribeToEvents() {
  EventManager* hub = EventManager::Instance.get();
  if (!hub) return;  // the scene has no battle whose earnings could be counted
  hub->RemoveEnemy.Subscribe(this, [this](bf::GameObject*) { AddCoins(kCoinsPerEnemy); });
  hub->OnBattleLost.Subscribe(this, &CurrencyManager::DropEarnings);
  hub->OnBattleWon.Subscribe(this, &CurrencyManager::PayEarnings);
  hub->OnNextLevel.Subscribe(this, &CurrencyManager::Initialze);
}

// The victory comes one second after the last enemy fell, so its 10 coins are counted already.
// The earnings stay in `coins` for the victory panel and for a doubled reward.
void CurrencyManager::PayEarnings() { SetTotalCoins(SaturatingAdd(GetTotalCoins(), coins)); }

void CurrencyManager::DropEarnings() { coins = 0; }

BF_COMPONENT(CurrencyManager) { t.field("coins", &CurrencyManager::coins); }
