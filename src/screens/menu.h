#pragma once
// The main menu's controller: the coin total, Play, the audio switch, the shop sliding in and
// out, coins for a watched rewarded ad, the privacy dialog of the service layer, and simple
// panels opened and closed by the menu's buttons.
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class Menu : public bf::Component {
 public:
  // Keep-first.
  static inline bf::Handle<Menu> Instance;

  bf::Handle<bf::Animator> shopAnim;      // states "ShopSlideIn" and "ShopSlideOut"
  bf::Handle<bf::GameObject> AudioOnBtn;  // each with an image
  bf::Handle<bf::GameObject> AudioOffBtn;
  bf::Handle<bf::Text> coinsText;

  // What a watched add-coins ad pays.
  static constexpr int kAdCoins = 100;

  void Awake() override;
  void Start() override;

  void Play();
  // true flips the audio switch; false only applies it again.
  void ToggleAudio(bool toggleValue);
  // 1 slides the shop in, 0 out; any other value only clicks.
  void ToggleShopPanel(int i);
  void OpenPanel(bf::GameObject* panel);
  void ClosePanel(bf::GameObject* panel);
  void ExitPanel(bf::GameObject* panel);
  void AddCoins();
  void ShowPrivacyPolicy();

  bool audioOn() const { return audioEnabled; }
  // Whether the shop has slid in (or is sliding in) and not out again.
  bool shopOpen() const { return shopAnim && shopAnim->currentState() == "ShopSlideIn"; }
  // The scene Play leads to: the battlefield of the saved level, "Desert" when the catalogue
  // names none.
  static std::string FirstBattleScene();

 private:
  void SubscribeToEvents();
  void SetAudioBtns();
  bf::Routine loadLevel(int delayFrames);
  void AddCoinsResult(bool val);
  void UpdateCoinsText();

  bool audioEnabled = false;
};
