#pragma once
// The menu's character: it swings its weapon at random moments while the menu is open.
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class PlayerMenu : public bf::Component {
 public:
  bf::Handle<bf::Animator> anim;  // taken from its own object at start-up

  void Start() override;

 private:
  bf::Routine AttackAtRandom();
};
