#pragma once
// The wallet: the player's total coins, kept only in the saved-settings store under "Coins",
// and the coins earned in the current battle, paid into the wallet when the battle is won.
//
// Earnings within a level: 0 at start-up; +10 for every enemy that dies; paid into the wallet on
// victory and kept (the victory panel shows them and a doubled reward pays them once more);
// dropped to 0 on defeat and on the next level.
#include "platform/core/component.h"
#include "platform/core/object.h"

class CurrencyManager : public bf::Component {
 public:
  // Keep-first; a later wallet in the same scene destroys its own scene object.
  static inline bf::Handle<CurrencyManager> Instance;
  // Coins earned in the current battle.
  int coins = 0;

  void Awake() override;
  void Start() override;

  // The saved wallet ("Coins", 0 when absent); never cached, every read goes to the store.
  int GetTotalCoins() const;
  // Writes the total as given (no clamp), then announces OnTotalCoinsChanged. Callers that take
  // coins away check the wallet first.
  void SetTotalCoins(int amount);

  // What an enemy's death earns, whatever its kind.
  static constexpr int kCoinsPerEnemy = 10;

 private:
  void AddCoins(int amount);
  void Initialze();
  void IfGameStartedFristTime();
  void SubscribeToEvents();
  void PayEarnings();
  void DropEarnings();
};
