#pragma once
// The first-battle hint: at the start of the player's very first battle a panel about the
// joystick shows, and it closes as soon as the joystick moves. On later battles the component
// simply removes itself at battle start.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

#include <vector>

class TutorialManager : public bf::Component {
 public:
  // The newest instance wins.
  static inline bf::Handle<TutorialManager> Instance;
  bf::Handle<bf::GameObject> tutorial;
  // Scene data that no operation reads.
  std::vector<bf::Handle<bf::GameObject>> players;
  std::vector<bf::Handle<bf::GameObject>> Enemies;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Called right after the battle starts: the hint on the first battle ever, else nothing.
  void CheckFirstTime();
  void CloseTutorial();

  // The element that gets a punch at start-up.
  bf::Handle<bf::GameObject> Startpanel;

 private:
  void CloseIfShowing();
  bool _showing = false;
};

// The joystick's axes as the hints read them (0 while the joystick is covered).
float HintAxisHorizontal();
float HintAxisVertical();
