/*
 * Drives the battle screen from unit placement through the battle to the end panel. Start
 * subscribes to the event hub, builds the unit bar and fills the labels; StartBattle swaps the
 * placement interface for the battle one, and a won or lost event starts EndPanelAnimation. The
 * ways out (next level, restart, menu) share the _leaving flag, which the first of them sets and
 * nothing here clears, so later presses are ignored. Scene buttons reach these methods by the
 * names registered at the end, through the one Instance.
 */
#include "screens/game_ui_manager.h"

#include <string>

#include "army/character_manager.h"
#include "army/coin_manager.h"
#include "army/grid_cell.h"
#include "army/level_manager.h"
#include "frame/currency_manager.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/store/store.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_action.h"
#include "screens/character_button.h"
#include "screens/chest_manager.h"
#include "screens/game_ui_manager_services.h"
#include "screens/message_dialog.h"
#include "screens/sound_manager.h"
#include "screens/tutorial_manager.h"
#include "screens/character_button_portrait.h"
#include "screens/refused_cue.h"


namespace {

void Show(const bf::Handle<bf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The earnings shown as the level reward, kept apart from the total that GetTotalCoins returns; 0
// without a CurrencyManager.
int Earned() { return CurrencyManager::Instance ? CurrencyManager::Instance->coins : 0; }

}  // namespace

void GameUIManager::Awake() { singleton::KeepFirst(Instance, *this); }

void GameUIManager::Start() {
  SubscribeToEvents();
  AddCharacterButtons();
  // Heroes are added after the troops because CharacterTutorialManager leaves out the last entry
  // of charBtns, taking it for the hero's from level index 3 on.
  if (LevelManager::CurrentLevel() >= 3) AddHeroButtons();
  ShowBudget();
  // Read once and kept, so LevelText and ChestOffered go on using the level being played even
  // after the saved counter moves on.
  level = bf::PlayerPrefs::GetInt(SavedKeys::currentLevel, 0);
  UpdateCoins(0);
  if (bf::Text* caption = levelsTextTmp.get()) {
    caption->text = LevelText();
    caption->setEnabled(true);
  }
  if (chestButton) chestButton->SetActive(false);
}

void GameUIManager::SubscribeToEvents() {
  if (!EventManager::Instance) return;
  EventManager& hub = *EventManager::Instance;
  hub.OnBattleWon.Subscribe(this, &GameUIManager::OnBattleWon);
  hub.OnBattleLost.Subscribe(this, &GameUIManager::OnBattleLost);
  hub.OnCoinsChanged.Subscribe(this, &GameUIManager::OnCoinsChanged);
  hub.OnEarningsChanged.Subscribe(this, &GameUIManager::UpdateCoins);
  // Falls back to the log when there is no MessageDialog, so the refusal still leaves a trace.
  hub.OnOutOfCoins.Subscribe(this, [] {
    if (MessageDialog::Instance) MessageDialog::Instance->ShowDialog(kOutOfCoinsTitle, kOutOfCoinsMessage, {});
    else bf::Debug::Log(std::string(kOutOfCoinsTitle) + ": " + kOutOfCoinsMessage);
  });
}

// level is zero-based while players count from one: index 0 reads "Level 1".
std::string GameUIManager::LevelText() const { return "Level " + std::to_string(level + 1); }

void GameUIManager::ShowBudget() {
  if (bf::Text* label = coinsTextTmp.get())
    label->text = std::to_string(CoinManager::Instance ? CoinManager::Instance->coins : 0);
}

void GameUIManager::OnCoinsChanged() { ShowBudget(); }

void GameUIManager::UpdateCoins(int totalCoins) {
  if (bf::Text* label = currentCoinsText.get()) label->text = std::to_string(totalCoins);
}

// The early returns come before the report, the event and the panel changes, so a refused start
// leaves the placement screen as it was, with just a click and perhaps a notice.
void GameUIManager::StartBattle() {
  SoundManager::PlayClick();
  // A double tap on start must not start the battle twice.
  if (GameStateManager::Instance && GameStateManager::Instance->battleStarted) return;
  if (!CharacterManager::Instance || CharacterManager::Instance->players.empty()) {
    battle_screen::ShowNotice("No Units", "You haven't placed any units on the grid.");
    return;
  }
  battle_screen::ReportLevelStart(LevelText());
  if (EventManager::Instance) EventManager::Instance->OnBattleStart.Raise();
  if (TutorialManager::Instance) TutorialManager::Instance->CheckFirstTime();
  Show(playerButtonMenu, false);
  Show(heroButtonParent, false);
  Show(troopPlacementUI, false);
  Show(battleUI, true);
  Show(joystickObstructor, false);
  Show(pauseButton, true);
}

void GameUIManager::OnBattleWon() {
  battle_screen::ReportLevelComplete(LevelText());
  if (chestButton) chestButton->SetActive(ChestOffered());
  StartCoroutine(EndPanelAnimation(endPanelVictory));
}

void GameUIManager::OnBattleLost() {
  battle_screen::ReportLevelFail(LevelText());
  StartCoroutine(EndPanelAnimation(endPanelDefeat));
}

// Waits in game time, so a paused game holds the panel back until it resumes.
bf::Routine GameUIManager::EndPanelAnimation(bf::Handle<bf::GameObject> panel) {
  co_await bf::WaitForSeconds{kEndPanelDelay};
  Show(endBG, true);
  if (levelsTextTmp) levelsTextTmp->gameObject().SetActive(false);
  // Read after the delay, so earnings added in the meantime are part of the reward shown.
  if (bf::Text* reward = levelRewardText.get()) reward->text = std::to_string(Earned());
  Show(pauseButton, false);
  // The pause menu cannot stay over the end panel.
  Show(pauseMenu, false);
  if (panel) {
    panel->SetActive(true);
    bf::Tween::ScaleTo(panel->transform(), {1, 1, 1}, kEndPanelGrowSeconds);
  }
  co_await bf::WaitForSeconds{kInterstitialDelay};
  battle_screen::RequestInterstitial();
}

bool GameUIManager::ChestOffered() const {
  // A count of 0 or less turns the chest off, and also keeps the remainder below from dividing by
  // zero.
  if (!chestPanel || chestEveryVictories <= 0) return false;
  // Counted from the level just won, so it does not matter whether the saved counters have
  // already moved on when the victory reaches this screen.
  const int won = level + 1;
  // With chestEveryVictories at 3, level index 2 gives won = 3 and 3 % 3 is 0, so the chest is
  // offered; index 3 gives 4, which leaves 1 and is turned down.
  if (won % chestEveryVictories != 0) return false;
  const ChestManager* chest = chestPanel->GetComponent<ChestManager>();
  return chest && chest->HasUnavailableHero();
}

void GameUIManager::PresentChest() {
  SoundManager::PlayClick();
  if (!chestPanel) return;
  // The condition is repeated because a control can be bound to this method directly, without
  // passing through ChestOffered.
  if (const ChestManager* chest = chestPanel->GetComponent<ChestManager>(); chest && chest->HasUnavailableHero())
    chestPanel->SetActive(true);
  // One chest per victory.
  if (chestButton) chestButton->SetActive(false);
}

// Reached from its own action and from SkipLevelResult. With _leaving set first, a second press
// neither raises OnNextLevel again nor starts a second load.
void GameUIManager::NextLevel() {
  if (_leaving) return;
  _leaving = true;
  SoundManager::PlayClick();
  if (EventManager::Instance) EventManager::Instance->OnNextLevel.Raise();
  StartCoroutine(openLevel());
}

bf::Routine GameUIManager::openLevel() {
  co_await bf::WaitForSeconds{kOpenLevelDelay};
  // The saved level is read after the delay, not at the press, so any change made by OnNextLevel
  // subscribers counts.
  const int reached = bf::PlayerPrefs::GetInt(SavedKeys::level, 0);
  // Past the end of the catalogue there is no level record: the game is finished.
  const EnemyArmyLevel* next = LevelManager::LevelAt(reached);
  battle_screen::LoadBehindLoadingScreen(next ? next->scene : LevelManager::kEndScene);
}

// Only asks for the ad; SkipLevelResult does the skipping once the answer comes back. _leaving
// stays unset meanwhile, so the player can still leave another way.
void GameUIManager::SkipLevel() {
  if (_leaving) return;
  battle_screen::RequestRewardedAd(this, [this](bool rewarded) { SkipLevelResult(rewarded); });
}

void GameUIManager::SkipLevelResult(bool rewarded) {
  if (!rewarded) {
    battle_screen::ShowNoAds();
    return;
  }
  // Another button may have started a scene change while the ad was up; the saved counter must not
  // advance for a skip that no longer happens.
  if (_leaving) return;
  bf::PlayerPrefs::SetInt(SavedKeys::currentLevel, bf::PlayerPrefs::GetInt(SavedKeys::currentLevel, 0) + 1);
  NextLevel();
}

void GameUIManager::MultiplyCoins() {
  if (_leaving) return;
  battle_screen::RequestRewardedAd(this, [this](bool rewarded) { MultiplyCoinsResult(rewarded); });
}

void GameUIManager::MultiplyCoinsResult(bool rewarded) {
  if (!rewarded) {
    battle_screen::ShowNoAds();
    return;
  }
  if (!CurrencyManager::Instance) return;
  CurrencyManager& wallet = *CurrencyManager::Instance;
  // With 40 earned and a total of 100, the new total is 140 and the reward label reads 80.
  wallet.SetTotalCoins(wallet.GetTotalCoins() + wallet.coins);
  if (bf::Text* reward = levelRewardText.get()) reward->text = std::to_string(2 * wallet.coins);
}

void GameUIManager::Show_Restart_Confirmation() {
  // The callback holds a handle and checks it before use, in case the screen is gone when the
  // answer comes.
  bf::Handle<GameUIManager> self(this);
  battle_screen::AskConfirmation("RESTART", "Are you sure you want to restart the game?", [self] {
    if (self) self->Restart();
  });
}

void GameUIManager::Show_Mainmenu_Confirmation() {
  bf::Handle<GameUIManager> self(this);
  battle_screen::AskConfirmation("GIVE UP?", "Are you sure you want to return to main menu?", [self] {
    if (self) self->Load_menu();
  });
}

void GameUIManager::Restart() {
  if (_leaving) return;
  _leaving = true;
  battle_screen::ReportLevelFail(LevelText());
  SoundManager::PlayClick();
  // Pause leaves the time scale at 0, so it goes back to 1 before the scene loads; waits in game
  // time would stand still otherwise.
  bf::Time::setTimeScale(1);
  // Behind the loading screen when there is one; the scene is the one being played.
  battle_screen::LoadBehindLoadingScreen(bf::SceneManager::GetActiveScene().name());
}

void GameUIManager::Load_menu() {
  if (_leaving) return;
  _leaving = true;
  bf::Time::setTimeScale(1);
  SoundManager::PlayClick();
  battle_screen::LoadBehindLoadingScreen("Menu");
}

void GameUIManager::MainMenu() {
  if (_leaving) return;
  _leaving = true;
  SoundManager::PlayClick();
  bf::SceneManager::LoadScene(0);
}

// Pause and Resume are counterparts: each undoes the other's time scale and the visibility of the
// pause button and menu, so a change in one needs its match in the other.
void GameUIManager::Pause() {
  SoundManager::PlayClick();
  if (EventManager::Instance) EventManager::Instance->OnGamePaused.Raise();
  Show(pauseButton, false);
  Show(pauseMenu, true);
  bf::Time::setTimeScale(0);
}

void GameUIManager::Resume() {
  SoundManager::PlayClick();
  if (EventManager::Instance) EventManager::Instance->OnGameResumed.Raise();
  bf::Time::setTimeScale(1);
  Show(pauseButton, true);
  Show(pauseMenu, false);
}

void GameUIManager::ClearGrid() {
  SoundManager::PlayClick();
  // Once the battle runs, the placed units are fighting: clearing would take them off the field.
  if (GameStateManager::Instance && GameStateManager::Instance->battleStarted) return;
  if (EventManager::Instance) EventManager::Instance->ClearGrid.Raise();
}

namespace {

// The button made from a template under a bar, or nothing when the scene lacks either.
CharacterButton* MakeButton(const bf::PrefabRef& prefab, const bf::Handle<bf::GameObject>& parent) {
  if (!prefab || !parent) return nullptr;
  bf::GameObject* made = bf::Instantiate(prefab, &parent->transform());
  if (!made) return nullptr;
  return made->GetComponent<CharacterButton>();
}

// Sizes the button by anchors alone: with both offsets at 0 its edges lie on the given fractions
// of the parent, so it scales with the bar.
void Anchor(CharacterButton& button, bf::Vector2 min, bf::Vector2 max) {
  bf::RectTransform& rect = bf::RectTransform::Of(button.gameObject());
  rect.SetAnchors(min, max);
  rect.setOffsetMin({0, 0});
  rect.setOffsetMax({0, 0});
}

}  // namespace

// The bar has room for nine troops: button i starts at 0.1075 * i of its height and is 0.1 tall,
// so index 8 ends at 0.96 while index 9 would end at 1.0675, past the top. Locked troops get a
// button too, so positions do not shift as types unlock.
void GameUIManager::AddCharacterButtons() {
  if (!CharacterManager::Instance) return;
  const int current = bf::PlayerPrefs::GetInt(SavedKeys::currentLevel, 0);
  auto& troops = CharacterManager::Instance->troops;
  for (size_t n = 0; n < troops.size(); ++n) {
    const int i = static_cast<int>(n);
    CharacterButton* button = MakeButton(CharacterButtonPrefab, CharacterButtonParent);
    if (!button) return;
    // Stacked upward from the bottom, a tenth of the bar each with a small gap.
    Anchor(*button, {0.0f, 0.1075f * i}, {0.66f, 0.1075f * i + 0.1f});
    Troop& troop = troops[n];
    if (bf::Text* cost = button->CoinText.get()) cost->text = std::to_string(troop.troopCosts);
    if (bf::Image* picture = button->UnitImage.get()) picture->sprite = UnitPortrait(troop.buttonImage, troop.deployableTroops);
    button->CharacterToSpawnIndex = i;
    troop.button.reset(button);
    // Troop type i unlocks on level index i.
    if (current < i) {
      // CharacterTutorialManager reads this same interactable state to find the newest unlocked
      // type, so a locked button must not stay pressable.
      if (auto* press = button->gameObject().GetComponent<bf::Button>()) {
        press->interactable = false;
        // A tap on a locked troop is answered with a shake, so the finger knows it was heard.
        bf::Handle<bf::GameObject> control(&button->gameObject());
        press->onRefused.AddListener(button, [control] {
          if (control) RefusedCue::Play(*control);
        });
      }
      if (bf::Image* picture = button->UnitImage.get()) picture->color.a = 0.35f;
      if (button->disabledLabel) button->disabledLabel->SetActive(true);
    }
    charBtns.emplace_back(button);
    // One marker starts lit, on troop 0, which is unlocked from the first level; AddHeroButtons
    // starts its own unlit.
    if (button->selectionImage) button->selectionImage->SetActive(i == 0);
  }
}

// Builds at most one button, for the hero whose position is saved under SavedKeys::Hero; a saved
// position past the end of the list adds none.
void GameUIManager::AddHeroButtons() {
  if (!CharacterManager::Instance) return;
  const int chosen = bf::PlayerPrefs::GetInt(SavedKeys::Hero, 0);
  auto& heros = CharacterManager::Instance->heros;
  for (size_t n = 0; n < heros.size(); ++n) {
    if (static_cast<int>(n) != chosen) continue;
    CharacterButton* button = MakeButton(HeroButtonPrefab, heroButtonParent);
    if (!button) return;
    Anchor(*button, {0.0f, 0.0f}, {1.0f, 0.2f});
    Hero& hero = heros[n];
    // Heroes cost nothing to deploy.
    if (button->CoinText) button->CoinText->gameObject().SetActive(false);
    if (bf::Image* picture = button->UnitImage.get()) picture->sprite = UnitPortrait(hero.buttonImage, hero.deployableHero);
    button->HeroToSpawnIndex = static_cast<int>(n);
    hero.button.reset(button);
    if (button->selectionImage) button->selectionImage->SetActive(false);
    charBtns.emplace_back(button);
  }
}

BF_COMPONENT(GameUIManager) {
  // These strings are the keys scene files use, so renaming one breaks the scenes that hold it.
  t.field("endPanelVictory", &GameUIManager::endPanelVictory)
      .field("endPanelDefeat", &GameUIManager::endPanelDefeat)
      .field("chestPanel", &GameUIManager::chestPanel)
      .field("endBG", &GameUIManager::endBG)
      .field("playerButtonMenu", &GameUIManager::playerButtonMenu)
      .field("troopPlacementUI", &GameUIManager::troopPlacementUI)
      .field("battleUI", &GameUIManager::battleUI)
      .field("pauseMenu", &GameUIManager::pauseMenu)
      .field("pauseButton", &GameUIManager::pauseButton)
      .field("joystickObstructor", &GameUIManager::joystickObstructor)
      .field("levelsTextTmp", &GameUIManager::levelsTextTmp)
      .field("coinsTextTmp", &GameUIManager::coinsTextTmp)
      .field("currentCoinsText", &GameUIManager::currentCoinsText)
      .field("levelRewardText", &GameUIManager::levelRewardText)
      .field("CharacterButtonPrefab", &GameUIManager::CharacterButtonPrefab)
      .field("CharacterButtonParent", &GameUIManager::CharacterButtonParent)
      .field("HeroButtonPrefab", &GameUIManager::HeroButtonPrefab)
      .field("heroButtonParent", &GameUIManager::heroButtonParent)
      .field("buttonsToShowPerLevel", &GameUIManager::buttonsToShowPerLevel)
      .field("chestEveryVictories", &GameUIManager::chestEveryVictories)
      .field("chestButton", &GameUIManager::chestButton);
  using Op = void (GameUIManager::*)();
  // One loop registers the whole table, so a new button action needs just a row here, naming a
  // member function that takes no arguments and returns nothing.
  const std::pair<const char*, Op> operations[] = {
      {"GameUIManager.StartBattle", &GameUIManager::StartBattle},
      {"GameUIManager.Pause", &GameUIManager::Pause},
      {"GameUIManager.Resume", &GameUIManager::Resume},
      {"GameUIManager.ClearGrid", &GameUIManager::ClearGrid},
      {"GameUIManager.NextLevel", &GameUIManager::NextLevel},
      {"GameUIManager.SkipLevel", &GameUIManager::SkipLevel},
      {"GameUIManager.MultiplyCoins", &GameUIManager::MultiplyCoins},
      {"GameUIManager.Show_Restart_Confirmation", &GameUIManager::Show_Restart_Confirmation},
      {"GameUIManager.Show_Mainmenu_Confirmation", &GameUIManager::Show_Mainmenu_Confirmation},
      {"GameUIManager.Restart", &GameUIManager::Restart},
      {"GameUIManager.Load_menu", &GameUIManager::Load_menu},
      {"GameUIManager.MainMenu", &GameUIManager::MainMenu},
      {"GameUIManager.PresentChest", &GameUIManager::PresentChest},
  };
  // A named copy for the capture: clang 14 cannot capture a structured binding.
  for (const auto& entry : operations) {
    const auto op = entry.second;
    // The screen is looked up at each press rather than captured, so the action reaches whichever
    // GameUIManager is current and does nothing when there is none.
    bf::UiActions::Register(entry.first, [op](bf::GameObject&) {
      if (GameUIManager* screen = GameUIManager::Instance.get()) (screen->*op)();
    });
  }
}
