#pragma once
// The unit-button hint: on chosen levels a hand points at a troop button (normally the type just
// unlocked) until the player presses that button or starts the battle.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

class CharacterTutorialManager : public bf::Component {
 public:
  bf::Handle<bf::GameObject> pointingHand;
  // Level indexes (as in "currentLevel") on which the hand shows.
  std::vector<int> levelsToShowTutorialOn;

  void Start() override;

  void ShowPointingHand();
  void HidePointingHand();

  // The button the hand points at, once chosen.
  bf::Button* target() const { return buttonToClick.get(); }

  // The unit bar is built by the time the hand looks for its button.
  static constexpr float kLookDelay = 1.0f;

 private:
  bf::Routine ShowAfterTheBarIsBuilt();
  bf::Handle<bf::Button> buttonToClick;
  bf::Handle<bf::RectTransform> pointingHandRectTransform;
};
