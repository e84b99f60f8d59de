#include "frame/game_state_manager.h"

#include "frame/event_manager.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"

void GameStateManager::Awake() { singleton::KeepFirst(Instance, *this); }

void GameStateManager::Start() { SubscribeToEvents(); }

void GameStateManager::SubscribeToEvents() {
  EventManager* hub = EventManager::Instance.get();
  if (!hub) return;  // a scene without a hub has no battle to follow
  hub->OnBattleStart.Subscribe(this, &GameStateManager::OnBattleStarted);
  hub->OnBattleWon.Subscribe(this, &GameStateManager::OnBattleEnded);
  hub->OnBattleLost.Subscribe(this, &GameStateManager::OnBattleEnded);
}

void GameStateManager::OnBattleStarted() {
  if (bf::GraphicRaycaster* raycaster = joystickRaycaster.get()) raycaster->setEnabled(true);
  battleStarted = true;
}

// Victory and defeat may both come within one scene (the last units of both sides fall within
// the victory's one-second delay); the flag simply stays set.
void GameStateManager::OnBattleEnded() { battleOver = true; }

BF_COMPONENT(GameStateManager) {
  t.field("joystickRaycaster", &GameStateManager::joystickRaycaster)
      .field("battleStarted", &GameStateManager::battleStarted)
      .field("battleOver", &GameStateManager::battleOver);
}
