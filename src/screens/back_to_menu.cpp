/*
 * Fades the cover, if one is set, to fully transparent at the start, and loads scene 0 when asked.
 */
#include "screens/back_to_menu.h"

#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_action.h"

void BackToMenu::Start() {
  if (transition) bf::Tween::Fade(*transition, 0.0f, kFadeSeconds);
}

void BackToMenu::GoToMainMenu() { bf::SceneManager::LoadScene(0); }

BF_COMPONENT(BackToMenu) {
  t.field("transition", &BackToMenu::transition);
  // A BackToMenu found from the pressed control upwards goes first, else one found by searching
  // the engine's objects; with neither, nothing happens.
  bf::UiActions::Register("BackToMenu.GoToMainMenu", [](bf::GameObject& control) {
    if (BackToMenu* own = control.GetComponentInParent<BackToMenu>()) own->GoToMainMenu();
    else if (BackToMenu* any = bf::Engine::current().FindObjectOfType<BackToMenu>()) any->GoToMainMenu();
  });
}
