/*
 * Shows the joystick hint once and supplies the axes it watches. CheckFirstTime uses a saved key
 * to either show the hint or destroy the component. Once shown, a moved stick, the end of the
 * battle or the registered UI action closes it through CloseTutorial, which also destroys the
 * component.
 */
#include "screens/tutorial_manager.h"

#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_action.h"

#if __has_include("screens/input_manager.h")
#include "screens/input_manager.h"
#define BF_HINTS_HAVE_INPUT_MANAGER 1
#endif

float HintAxisHorizontal() {
#ifdef BF_HINTS_HAVE_INPUT_MANAGER
  // An existing manager has the final word: its 0 is returned as it is, with no fallback to the
  // raw axis.
  if (InputManager::Instance) return InputManager::Instance->horizontal;
#endif
  return bf::Input::GetAxis("Horizontal");
}

float HintAxisVertical() {
#ifdef BF_HINTS_HAVE_INPUT_MANAGER
  if (InputManager::Instance) return InputManager::Instance->vertical;
#endif
  return bf::Input::GetAxis("Vertical");
}

void TutorialManager::Awake() { singleton::Replace(Instance, *this); }

void TutorialManager::Start() {
  // A hint still up when the battle ends would sit over the end panel.
  if (EventManager::Instance) {
    EventManager::Instance->OnBattleWon.Subscribe(this, &TutorialManager::CloseIfShowing);
    EventManager::Instance->OnBattleLost.Subscribe(this, &TutorialManager::CloseIfShowing);
  }
  if (bf::GameObject* panel = Startpanel.get()) bf::Tween::PunchScale(panel->transform(), {0.7f, 0.7f, 0.7f}, 0.8f, 10, 1.0f);
}

void TutorialManager::Update() {
  // Only the shown hint closes; a moved stick during placement must not use the hint up.
  if (_showing && (HintAxisHorizontal() != 0 || HintAxisVertical() != 0)) CloseTutorial();
}

void TutorialManager::CheckFirstTime() {
  // Only the key's presence counts, not its value.
  if (bf::PlayerPrefs::HasKey(SavedKeys::FirstTime)) {
    bf::Destroy(this);
    return;
  }
  if (tutorial) tutorial->SetActive(true);
  _showing = true;
  // Saved on showing, not on closing, so a hint that was never closed still counts as seen.
  bf::PlayerPrefs::SetInt(SavedKeys::FirstTime, 1);
}

void TutorialManager::CloseIfShowing() {
  // Without this test, a battle ending with no hint up would still destroy the component.
  if (_showing) CloseTutorial();
}

void TutorialManager::CloseTutorial() {
  if (tutorial) tutorial->SetActive(false);
  _showing = false;
  bf::Destroy(this);
}

BF_COMPONENT(TutorialManager) {
  t.field("tutorial", &TutorialManager::tutorial)
      .field("players", &TutorialManager::players)
      .field("Enemies", &TutorialManager::Enemies)
      .field("Startpanel", &TutorialManager::Startpanel);
  bf::UiActions::Register("TutorialManager.CloseTutorial", [](bf::GameObject&) {
    // Looks the instance up at the time of the action, because the component may have destroyed
    // itself by then.
    if (TutorialManager* hint = TutorialManager::Instance.get()) hint->CloseTutorial();
  });
}
