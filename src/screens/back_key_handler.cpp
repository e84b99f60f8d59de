/*
 * Turns one back press into at most one action. Update filters the presses and hands them to
 * OnBack, which first tries to close whatever is open and only then offers a way out of the
 * screen. Where several things could answer, the order of the checks decides. Each case that
 * handles the press returns at once, which keeps one press from closing two layers.
 */
#include "screens/back_key_handler.h"

#include "frame/game_state_manager.h"
#include "platform/app/application.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "screens/back_to_menu.h"
#include "screens/chest_manager.h"
#include "screens/dialog.h"
#include "screens/game_ui_manager.h"
#include "screens/load_screen_manager.h"
#include "screens/menu.h"
#include "screens/message_dialog.h"
#include "screens/sandbox/sandbox_screen.h"
#include "services/privacy_policy_base.h"

namespace {

bool Shown(const bf::Handle<bf::GameObject>& object) { return object && object->activeInHierarchy(); }

bool Loading() {
  const LoadScreenManager* loading = LoadScreenManager::instance.get();
  return loading && Shown(loading->content);
}

// The chest panel is closed; an offer that was not opened yet goes back onto the victory panel,
// so backing out of the chest never throws its hero away.
void CloseChest(GameUIManager& screen) {
  ChestManager* chest = screen.chestPanel->GetComponent<ChestManager>();
  if (!chest) {
    screen.chestPanel->SetActive(false);
    return;
  }
  // Read before the panel closes, so that nothing the closing changes can affect the answer.
  const bool keepOffer = !chest->opened() && chest->HasUnavailableHero();
  chest->CloseChestPanel();
  if (keepOffer && screen.chestButton) screen.chestButton->SetActive(true);
}

}  // namespace

void BackKeyHandler::Update() {
  if (!bf::Input::GetBackDown()) return;
  // Without this a second handler would act on the same press: the first closes the shop, the
  // second asks whether to quit.
  if (bf::Engine::current().FindObjectOfType<BackKeyHandler>() != this) return;
  OnBack();
}

void BackKeyHandler::OnBack() {
  if (Loading()) return;
  if (CloseTopmost()) return;
  OfferWayOut();
}

bool BackKeyHandler::CloseTopmost() {
  if (MessageDialog* notice = MessageDialog::Instance.get(); notice && notice->IsShowing()) {
    notice->OnOkPressed();
    return true;
  }
  if (Dialog* question = Dialog::Instance.get(); question && question->IsShowing()) {
    question->OnNoPressed();
    return true;
  }
  for (MenuPrivacyPolicy* privacy : bf::Engine::current().FindObjectsOfType<MenuPrivacyPolicy>())
    if (Shown(privacy->PolicyPanel)) {
      privacy->CloseMenuPolicy(false);
      return true;
    }
  if (GameUIManager* screen = GameUIManager::Instance.get()) {
    if (Shown(screen->chestPanel)) {
      CloseChest(*screen);
      return true;
    }
    if (Shown(screen->pauseMenu)) {
      screen->Resume();
      return true;
    }
  }
  if (Menu* menu = Menu::Instance.get(); menu && menu->shopOpen()) {
    menu->ToggleShopPanel(0);
    return true;
  }
  return false;
}

void BackKeyHandler::OfferWayOut() {
  if (GameUIManager* screen = GameUIManager::Instance.get()) {
    // Checked ahead of the battle's state: once the battle is over the branches below do nothing,
    // and the end panel would ignore the key.
    if (Shown(screen->endPanelVictory) || Shown(screen->endPanelDefeat)) {
      screen->MainMenu();
      return;
    }
    const GameStateManager* state = GameStateManager::Instance.get();
    // With no state manager both are false, which counts as not started and asks for confirmation.
    const bool started = state && state->battleStarted, over = state && state->battleOver;
    if (!started) screen->Show_Mainmenu_Confirmation();
    else if (!over) screen->Pause();
    // Between the battle's end and its panel there is nothing to leave yet.
    return;
  }
  if (SandboxScreen* sandbox = SandboxScreen::Instance.get()) {
    sandbox->MainMenu();
    return;
  }
  if (Menu::Instance) {
    if (Dialog* question = Dialog::Instance.get())
      question->ShowDialog(kQuitTitle, kQuitMessage, [] { bf::Application::Quit(); }, nullptr);
    // Returns even when there is no dialog to ask with, so the menu does not fall through to a
    // BackToMenu.
    return;
  }
  // A screen with its own way back (the end of the game) takes it.
  if (BackToMenu* way = bf::Engine::current().FindObjectOfType<BackToMenu>()) way->GoToMainMenu();
}

BF_COMPONENT(BackKeyHandler) {}
