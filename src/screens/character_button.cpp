/*
 * Answers a press on a unit or hero button with a click sound, an event carrying the button's
 * index, and a move of the selection marker. Presses arrive through the registered actions, which
 * look up the button from the pressed control. The choice is not stored apart from the marker:
 * selected() reads it back from the image.
 */
#include "screens/character_button.h"

#include "frame/event_manager.h"
#include "platform/assets/registry.h"
#include "platform/ui/ui_action.h"
#include "screens/game_ui_manager.h"
#include "screens/sound_manager.h"

void CharacterButton::SelectCharacter() {
  if (SoundManager::Instance) SoundManager::Instance->PlayUISound("Click");
  if (EventManager::Instance) EventManager::Instance->CharacterIndex.Raise(CharacterToSpawnIndex);
  SetSelectionUI();
}

void CharacterButton::SelectHero() {
  if (SoundManager::Instance) SoundManager::Instance->PlayUISound("Click");
  if (EventManager::Instance) EventManager::Instance->HeroIndex.Raise(HeroToSpawnIndex);
  SetSelectionUI();
}

// Uses the image's own active flag, so a button stays selected while the bar around it is hidden.
bool CharacterButton::selected() const { return selectionImage && selectionImage->activeSelf(); }

// One marker across both bars: every other button's goes out.
void CharacterButton::SetSelectionUI() {
  // All markers go out before this one is lit. This button may be in the list itself, so the other
  // order would switch its own marker off again.
  if (GameUIManager::Instance)
    for (auto& button : GameUIManager::Instance->charBtns)
      if (button && button->selectionImage) button->selectionImage->SetActive(false);
  if (selectionImage) selectionImage->SetActive(true);
}

namespace {
// The press reaches the CharacterButton on the pressed control or above it.
CharacterButton* ButtonOf(bf::GameObject& control) {
  // The control's own component is preferred to one further up. The result is null when there is
  // none, and the actions below then ignore the press.
  if (auto* own = control.GetComponent<CharacterButton>()) return own;
  return control.GetComponentInParent<CharacterButton>();
}
}  // namespace

BF_COMPONENT(CharacterButton) {
  t.field("CharacterToSpawnIndex", &CharacterButton::CharacterToSpawnIndex)
      .field("HeroToSpawnIndex", &CharacterButton::HeroToSpawnIndex)
      .field("CoinText", &CharacterButton::CoinText)
      .field("UnitImage", &CharacterButton::UnitImage)
      .field("BtnImage", &CharacterButton::BtnImage)
      .field("disabledImage", &CharacterButton::disabledImage)
      .field("disabledLabel", &CharacterButton::disabledLabel)
      .field("selectionImage", &CharacterButton::selectionImage);
  bf::UiActions::Register("CharacterButton.SelectCharacter", [](bf::GameObject& control) {
    if (CharacterButton* b = ButtonOf(control)) b->SelectCharacter();
  });
  bf::UiActions::Register("CharacterButton.SelectHero", [](bf::GameObject& control) {
    if (CharacterButton* b = ButtonOf(control)) b->SelectHero();
  });
}
