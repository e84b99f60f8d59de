#pragma once
// The battle-coin budget of a level: it starts at the level's playerCoins, pays for every troop
// deployed and is restored when the grid is cleared. Separate from the wallet; never saved.
#include "platform/core/component.h"
#include "platform/core/object.h"

class CoinManager : public bf::Component {
 public:
  static inline bf::Handle<CoinManager> Instance;
  int coins = 0;
  int maxCoins = 100000;

  void Awake() override;
  void Start() override;

 private:
  void SubscribeToEvents();
  void DeductCoins(int amount);
  void AddCoins(int amount);
  void ResetCoins();
  void GrantLevelBudget();
  void SetClamped(long long value);
};
