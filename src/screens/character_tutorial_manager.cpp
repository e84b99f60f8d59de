#include "screens/character_tutorial_manager.h"

#include <algorithm>

#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "frame/saved_keys.h"
#include "platform/assets/registry.h"
#include "platform/core/transform.h"
#include "platform/store/store.h"
#include "screens/character_button.h"
#include "screens/game_ui_manager.h"

void CharacterTutorialManager::Start() {
  if (pointingHand) {
    pointingHandRectTransform.reset(&bf::RectTransform::Of(*pointingHand));
    pointingHand->SetActive(false);
  }
  if (EventManager::Instance)
    EventManager::Instance->OnBattleStart.Subscribe(this, &CharacterTutorialManager::HidePointingHand);
  StartCoroutine(ShowAfterTheBarIsBuilt());
}

bf::Routine CharacterTutorialManager::ShowAfterTheBarIsBuilt() {
  co_await bf::WaitForSeconds{kLookDelay};
  const int current = bf::PlayerPrefs::GetInt(SavedKeys::currentLevel, 0);
  if (std::find(levelsToShowTutorialOn.begin(), levelsToShowTutorialOn.end(), current) == levelsToShowTutorialOn.end())
    co_return;
  // A battle already under way has no use for the hint.
  if (GameStateManager::Instance && GameStateManager::Instance->battleStarted) co_return;
  if (!GameUIManager::Instance) co_return;
  const auto& buttons = GameUIManager::Instance->charBtns;
  // The last button is left out: from level index 3 it is the hero's, so the scan ends on the
  // newest troop type unlocked.
  buttonToClick.reset();
  for (size_t i = 0; i + 1 < buttons.size(); ++i)
    if (buttons[i])
      if (auto* press = buttons[i]->gameObject().GetComponent<bf::Button>(); press && press->IsInteractable())
        buttonToClick.reset(press);
  if (buttonToClick) ShowPointingHand();
}

void CharacterTutorialManager::ShowPointingHand() {
  bf::Button* button = buttonToClick.get();
  if (!button || !pointingHand) return;
  pointingHand->SetActive(true);
  // The hand sits on the button's right edge, pointing in, so the picture and price stay in
  // sight wherever the bar is laid out.
  const bf::Rect at = bf::RectTransform::Of(button->gameObject()).screenRect();
  const bf::Vector3 centre = button->transform().position();
  pointingHand->transform().setPosition({at.x + at.width, centre.y, centre.z});
  bf::Handle<CharacterTutorialManager> self(this);
  button->onClick.AddListener([self] {
    if (self) self->HidePointingHand();
  });
}

void CharacterTutorialManager::HidePointingHand() {
  if (pointingHand) pointingHand->SetActive(false);
}

BF_COMPONENT(CharacterTutorialManager) {
  t.field("pointingHand", &CharacterTutorialManager::pointingHand)
      .field("levelsToShowTutorialOn", &CharacterTutorialManager::levelsToShowTutorialOn);
}
