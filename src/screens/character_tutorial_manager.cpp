#include "screens/character_tutorial_manager.h"

#include <algorithm>

#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "frame/saved_keys.h"
#include "platform/assets/registry.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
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
  // The hand stands just beside the button, pointing at it, so the picture and the price stay in
  // sight: to its right, or to its left where the bar runs along the screen's right edge.
  const bf::Rect at = bf::RectTransform::Of(button->gameObject()).screenRect();
  const bf::Vector3 centre = button->transform().position();
  // The hand has not been laid out while hidden: its size in pixels is its own size on its canvas.
  const bf::Canvas* canvas = pointingHand->GetComponentInParent<bf::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const float half = pointingHandRectTransform ? pointingHandRectTransform->sizeDelta.x * scale / 2 : 0.0f;
  const float gap = at.width * 0.06f;
  const bool roomOnTheRight = at.x + at.width + gap + 2 * half <= static_cast<float>(bf::Screen::width());
  const float x = roomOnTheRight ? at.x + at.width + gap + half : at.x - gap - half;
  pointingHand->transform().setPosition({x, centre.y, centre.z});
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
