/*
 * Runs the main menu. Start loads the saved audio switch, shows the coins and subscribes to the
 * hub; after that, work begins with a button action or a coin event. The actions registered at the
 * end find the menu through Instance. Play waits briefly in a coroutine, picks the battle scene
 * and hands it to the loading screen if there is one. Coins from an ad go into the wallet, and the
 * text follows the hub's event.
 */
#include "screens/menu.h"

#include <memory>

#include "army/level_data.h"
#include "frame/currency_manager.h"
#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "platform/store/store.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_action.h"
#include "screens/load_screen_manager.h"
#include "screens/rewarded_ad.h"
#include "screens/sound_manager.h"
#include "services/kiv_event_manager.h"

namespace {

// The live wallet comes first; the saved total is read only when no CurrencyManager exists, and
// counts as 0 when nothing was saved.
int WalletTotal() {
  if (CurrencyManager* wallet = CurrencyManager::Instance.get()) return wallet->GetTotalCoins();
  return bf::PlayerPrefs::GetInt(SavedKeys::Coins, 0);
}

constexpr const char* kDefaultBattleScene = "Desert";

}  // namespace

void Menu::Awake() { singleton::KeepFirst(Instance, *this); }

void Menu::Start() {
  // Must come before SetAudioBtns, which writes audioEnabled back to the preferences: in the other
  // order the field's initial false would replace the player's saved choice. With no saved value,
  // audio starts off.
  audioEnabled = bf::PlayerPrefs::GetInt(SavedKeys::EnableAudio, 0) == 1;
  // The subscription only reports later changes, so the first total is drawn by hand.
  UpdateCoinsText();
  SubscribeToEvents();
  SetAudioBtns();
}

void Menu::SubscribeToEvents() {
  if (EventManager* hub = EventManager::Instance.get()) hub->OnTotalCoinsChanged.Subscribe(this, &Menu::UpdateCoinsText);
}

void Menu::SetAudioBtns() { ToggleAudio(false); }

// Flips the switch if asked, then brings the buttons, the saved value and the sound manager into
// line with it. With audio off, true turns audioEnabled on, shows AudioOnBtn, hides AudioOffBtn,
// saves 1 and calls PauseAllAudio(false).
void Menu::ToggleAudio(bool toggleValue) {
  // The click comes before the switch: turning audio off still clicks, turning it on is silent.
  SoundManager::PlayClick();
  if (toggleValue) audioEnabled = !audioEnabled;
  // One switch that shows the state it is in: the two buttons share one place and only the
  // current state's is shown; either one flips the state.
  if (AudioOnBtn) AudioOnBtn->SetActive(audioEnabled);
  if (AudioOffBtn) AudioOffBtn->SetActive(!audioEnabled);
  bf::PlayerPrefs::SetInt(SavedKeys::EnableAudio, audioEnabled ? 1 : 0);
  if (SoundManager* sound = SoundManager::Instance.get()) {
    sound->audioEnabled = audioEnabled;
    sound->PauseAllAudio(!audioEnabled);
  }
}

void Menu::Play() {
  SoundManager::PlayClick();
  StartCoroutine(loadLevel(0));
}

// Uses the saved level as a 0-based index into the catalogue. With three levels, a saved 2 gives
// the scene of the last one, while a saved 3 gives the default. An asset of another type, a
// negative index and an empty scene name also end at the default without a log line; only an
// AssetError is logged.
std::string Menu::FirstBattleScene() {
  try {
    auto catalogue = std::dynamic_pointer_cast<LevelData>(bf::AssetDatabase::Get().LoadAsset("Level data"));
    const int current = bf::PlayerPrefs::GetInt(SavedKeys::currentLevel, 0);
    // The order matters: the cast result and both bounds are tested before the entry is read.
    if (catalogue && current >= 0 && current < static_cast<int>(catalogue->levels.size()) &&
        !catalogue->levels[static_cast<size_t>(current)].scene.empty())
      return catalogue->levels[static_cast<size_t>(current)].scene;
  } catch (const bf::AssetError& e) {
    bf::Debug::Log(std::string("Menu: the level catalogue cannot be read, playing ") + kDefaultBattleScene + ": " + e.what());
  }
  return kDefaultBattleScene;
}

// The short wait lets the click be heard before the loading screen takes over.
bf::Routine Menu::loadLevel(int) {
  // The saved level is read after this wait, so the scene follows the value stored at that moment.
  co_await bf::WaitForSeconds{0.1f};
  const std::string scene = FirstBattleScene();
  if (LoadScreenManager* loading = LoadScreenManager::instance.get()) loading->LoadScene(scene);
  else bf::SceneManager::LoadScene(scene);
}

void Menu::ToggleShopPanel(int i) {
  SoundManager::PlayClick();
  // The click has already played by now, so a menu without a shop animator still answers the
  // button.
  if (!shopAnim) return;
  if (i == 1) shopAnim->Play("ShopSlideIn");
  else if (i == 0) shopAnim->Play("ShopSlideOut");
}

void Menu::OpenPanel(bf::GameObject* panel) {
  if (panel) panel->SetActive(true);
}

void Menu::ClosePanel(bf::GameObject* panel) {
  if (panel) panel->SetActive(false);
}

// Unlike ClosePanel this one clicks, and it does so even when the action carries no panel.
void Menu::ExitPanel(bf::GameObject* panel) {
  SoundManager::PlayClick();
  if (panel) panel->SetActive(false);
}

void Menu::AddCoins() {
  SoundManager::PlayClick();
  // The lambda holds a bare this, and the answer may come much later. Passing the menu as owner
  // ties the answer to its lifetime.
  RequestRewardedAd(this, [this](bool rewarded) { AddCoinsResult(rewarded); });
}

void Menu::AddCoinsResult(bool val) {
  if (!val) {
    ShowNoAdsMessage();
    return;
  }
  // A total of 250 becomes 350. The coin text is not touched here; UpdateCoinsText redraws it when
  // OnTotalCoinsChanged is raised.
  if (CurrencyManager* wallet = CurrencyManager::Instance.get()) wallet->SetTotalCoins(wallet->GetTotalCoins() + kAdCoins);
}

// Takes no amount and reads the total afresh, so Start and the hub's event can share it.
void Menu::UpdateCoinsText() {
  if (coinsText) coinsText->text = std::to_string(WalletTotal());
}

void Menu::ShowPrivacyPolicy() {
  SoundManager::PlayClick();
  // This event belongs to the service layer's own hub, not to the EventManager that reports coin
  // changes.
  if (KivEventManager* services = KivEventManager::Instance.get()) services->OpenPrivacyPolicy.Raise();
}

BF_COMPONENT(Menu) {
  t.field("shopAnim", &Menu::shopAnim)
      .field("AudioOnBtn", &Menu::AudioOnBtn)
      .field("AudioOffBtn", &Menu::AudioOffBtn)
      .field("coinsText", &Menu::coinsText);
  // Wraps a menu call as a UI action. fn is captured by value because the action is used after
  // this function has returned. Instance is looked up at each press, so the action reaches the
  // menu that exists then and does nothing when there is none.
  auto menu = [](auto&& fn) {
    return [fn](bf::GameObject&, const bf::UiActionArg& arg) {
      if (Menu* m = Menu::Instance.get()) fn(*m, arg);
    };
  };
  bf::UiActions::Register("Menu.Play", bf::UiArgType::None, menu([](Menu& m, const bf::UiActionArg&) { m.Play(); }));
  // The declared argument type has to match the accessor used in the lambda, here Bool with
  // a.Bool(); the same pairing holds for the Int and Object actions below.
  bf::UiActions::Register("Menu.ToggleAudio", bf::UiArgType::Bool,
                          menu([](Menu& m, const bf::UiActionArg& a) { m.ToggleAudio(a.Bool()); }));
  bf::UiActions::Register("Menu.ToggleShopPanel", bf::UiArgType::Int,
                          menu([](Menu& m, const bf::UiActionArg& a) { m.ToggleShopPanel(a.Int()); }));
  bf::UiActions::Register("Menu.OpenPanel", bf::UiArgType::Object,
                          menu([](Menu& m, const bf::UiActionArg& a) { m.OpenPanel(a.Object()); }));
  bf::UiActions::Register("Menu.ClosePanel", bf::UiArgType::Object,
                          menu([](Menu& m, const bf::UiActionArg& a) { m.ClosePanel(a.Object()); }));
  bf::UiActions::Register("Menu.ExitPanel", bf::UiArgType::Object,
                          menu([](Menu& m, const bf::UiActionArg& a) { m.ExitPanel(a.Object()); }));
  bf::UiActions::Register("Menu.AddCoins", bf::UiArgType::None, menu([](Menu& m, const bf::UiActionArg&) { m.AddCoins(); }));
  bf::UiActions::Register("Menu.ShowPrivacyPolicy", bf::UiArgType::None,
                          menu([](Menu& m, const bf::UiActionArg&) { m.ShowPrivacyPolicy(); }));
}
