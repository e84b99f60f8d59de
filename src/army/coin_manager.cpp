#include "army/coin_manager.h"

#include <algorithm>

#include "army/level_manager.h"
#include "frame/event_manager.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"

BF_COMPONENT(CoinManager) {
  t.field("coins", &CoinManager::coins);
  t.field("maxCoins", &CoinManager::maxCoins);
}

void CoinManager::Awake() { singleton::KeepFirst(Instance, *this); }

void CoinManager::Start() {
  SubscribeToEvents();
  GrantLevelBudget();
}

void CoinManager::SubscribeToEvents() {
  if (!EventManager::Instance) return;
  EventManager& hub = *EventManager::Instance;
  hub.OnDeductCoins.Subscribe(this, &CoinManager::DeductCoins);
  hub.OnAddCoins.Subscribe(this, &CoinManager::AddCoins);
  hub.ClearGrid.Subscribe(this, &CoinManager::ResetCoins);
}

// Past the catalogue's end the end screen is being loaded, so nothing is granted.
void CoinManager::GrantLevelBudget() {
  if (const EnemyArmyLevel* level = LevelManager::LevelAt(LevelManager::CurrentLevel()))
    AddCoins(level->playerCoins);
}

// Wide arithmetic, so a huge amount clamps instead of wrapping round.
void CoinManager::SetClamped(long long value) {
  coins = static_cast<int>(std::clamp<long long>(value, 0, std::max(0, maxCoins)));
  if (EventManager::Instance) EventManager::Instance->OnCoinsChanged.Raise();
}

void CoinManager::AddCoins(int amount) { SetClamped(static_cast<long long>(coins) + amount); }
void CoinManager::DeductCoins(int amount) { SetClamped(static_cast<long long>(coins) - amount); }

// The clear refunds every troop by restoring the level's budget.
void CoinManager::ResetCoins() {
  coins = 0;
  GrantLevelBudget();
}
