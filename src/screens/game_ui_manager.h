#pragma once
// The controller of the battle screen: placement with the unit bar, the start-battle command,
// the battle with its pause menu, the victory and defeat panels with their rewards, and the ways
// out of a level. It owns no game rules: it reads the roster, the wallet and the level
// catalogue, raises the hub's events and answers OnBattleWon, OnBattleLost and OnCoinsChanged.
//
//   Placement --StartBattle (a unit placed)--> Battle --won/lost--> (2 s) --> End panel
//   Battle <--Pause / Resume--> Paused (time scale 0: the end panel waits too)
//
// Every way out of the end panel loads a scene; nothing is reset in place.
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"

class CharacterButton;

class GameUIManager : public bf::Component {
 public:
  // Keep-first.
  static inline bf::Handle<GameUIManager> Instance;

  bf::Handle<bf::GameObject> endPanelVictory;
  bf::Handle<bf::GameObject> endPanelDefeat;
  bf::Handle<bf::GameObject> chestPanel;
  bf::Handle<bf::GameObject> endBG;
  bf::Handle<bf::GameObject> playerButtonMenu;
  bf::Handle<bf::GameObject> troopPlacementUI;
  bf::Handle<bf::GameObject> battleUI;
  bf::Handle<bf::GameObject> pauseMenu;
  bf::Handle<bf::GameObject> pauseButton;
  bf::Handle<bf::GameObject> joystickObstructor;
  bf::Handle<bf::Text> levelsTextTmp;
  bf::Handle<bf::Text> coinsTextTmp;
  bf::Handle<bf::Text> currentCoinsText;
  bf::Handle<bf::Text> levelRewardText;
  bf::PrefabRef CharacterButtonPrefab;
  bf::Handle<bf::GameObject> CharacterButtonParent;
  bf::PrefabRef HeroButtonPrefab;
  bf::Handle<bf::GameObject> heroButtonParent;
  // Inert scene data kept for designers; nothing reads it.
  std::vector<int> buttonsToShowPerLevel;
  // Victories between two chest offers: the chest button of the victory panel shows after every
  // chestEveryVictories-th win (counted by the level reached), while a hero is still locked.
  int chestEveryVictories = 3;
  // The chest button on the victory panel, shown when a chest is on offer.
  bf::Handle<bf::GameObject> chestButton;

  // Every unit-bar button: troops in roster order, then the hero button when one was built.
  std::vector<bf::Handle<CharacterButton>> charBtns;

  void Awake() override;
  void Start() override;

  void StartBattle();
  void Pause();
  void Resume();
  void ClearGrid();
  void NextLevel();
  void SkipLevel();
  void MultiplyCoins();
  void Show_Restart_Confirmation();
  void Show_Mainmenu_Confirmation();
  void Restart();
  void Load_menu();
  void MainMenu();
  // Shows the coins earned in this battle.
  void UpdateCoins(int totalCoins);
  // Opens the chest panel while a hero is still locked (the victory panel's chest button).
  void PresentChest();

  // The answers of the rewarded ads (true: the reward was earned).
  void SkipLevelResult(bool rewarded);
  void MultiplyCoinsResult(bool rewarded);

  // "Level " and the 1-based number of the level being played.
  std::string LevelText() const;
  // Whether a chest is offered after this victory.
  bool ChestOffered() const;

  static constexpr float kEndPanelDelay = 2.0f;
  static constexpr float kEndPanelGrowSeconds = 0.4f;
  static constexpr float kInterstitialDelay = 1.0f;
  static constexpr float kOpenLevelDelay = 0.5f;

 private:
  void SubscribeToEvents();
  void OnBattleWon();
  void OnBattleLost();
  void OnCoinsChanged();
  bf::Routine openLevel();
  bf::Routine EndPanelAnimation(bf::Handle<bf::GameObject> panel);
  void AddCharacterButtons();
  void AddHeroButtons();
  void ShowBudget();

  int level = 1;
  bool _leaving = false;
};
