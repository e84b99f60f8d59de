#pragma once
// The phone's back key (Escape on a desktop) on the game's screens. A press closes what lies on
// top, in the order the screens stack them: the notice (answered OK), the question (answered no),
// the privacy dialog (closed unsaved), the chest, the pause menu (resumed), the shop. With
// nothing open it offers the screen's own way out:
//
//   menu                  ask whether to leave the game; yes quits
//   placement             ask whether to give up and return to the main menu
//   battle                pause (and the next press resumes)
//   end panel             go to the menu, as the panel's menu button does
//   sandbox               go to the menu, whatever the sandbox's battle is doing
//   end of the game       the way back of its BackToMenu
//
// The battle's last seconds before the end panel and a running loading screen ignore the key.
// One handler per scene answers the key; a second one in the same scene stays quiet.
#include "platform/core/component.h"

class BackKeyHandler : public bf::Component {
 public:
  void Update() override;

  // What one press of the back key does now.
  void OnBack();

  static constexpr const char* kQuitTitle = "QUIT?";
  static constexpr const char* kQuitMessage = "Do you want to leave the game?";

 private:
  bool CloseTopmost();
  void OfferWayOut();
};
