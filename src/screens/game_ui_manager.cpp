#include "screens/game_ui_manager.h"

#include <string>

#include "frame/singleton.h"
#include "platform/assets/registry.h"

void GameUIManager::Awake() { singleton::KeepFirst(Instance, *this); }

// A fresh battle has earned nothing yet.
void GameUIManager::Start() { UpdateCoins(0); }

void GameUIManager::UpdateCoins(int totalCoins) {
  if (bf::Text* label = currentCoinsText.get()) label->text = std::to_string(totalCoins);
}

BF_COMPONENT(GameUIManager) { t.field("currentCoinsText", &GameUIManager::currentCoinsText); }
