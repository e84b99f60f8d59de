#pragma once
// The hub of a scene: twenty named events through which the game's components announce what
// happens in a level. Raisers and handlers reach it through `Instance` at the moment of use and
// keep no reference of their own; handlers subscribe in their start-up hooks.
#include "frame/events.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class EventManager : public bf::Component {
 public:
  // Keep-first: a second hub in a scene is ignored.
  static inline bf::Handle<EventManager> Instance;

  Event OnBattleStart;
  Event OnBattleWon;
  Event OnBattleLost;
  Event OnGamePaused;
  Event OnGameResumed;
  Event OnNextLevel;
  Event OnHeroChanged;
  IntEvent OnTabOpen;                // index of the shop tab opened
  ItemTypeEvent OnShopItemUnlocked;  // type of the item unlocked
  Event ClearGrid;
  IntEvent OnDeductCoins;  // battle coins to take
  IntEvent OnAddCoins;     // battle coins to give
  Event OnCoinsChanged;
  Event OnTotalCoinsChanged;
  IntEvent OnEarningsChanged;  // the coins this battle has earned so far
  Event OnOutOfCoins;          // a troop was tapped that the budget cannot pay for
  IntEvent CharacterIndex;   // troop type chosen
  IntEvent HeroIndex;        // hero chosen
  ObjectEvent RemovePlayer;  // the dying player unit
  Vector3Event SpawnPlayer;  // position of the tapped grid cell
  Vector3Event SpawnHero;    // position of the tapped hero cell
  ObjectEvent RemoveEnemy;   // the dying enemy unit

  void Awake() override;
};
