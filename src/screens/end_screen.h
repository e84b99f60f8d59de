#pragma once
// The screen after the last level of the catalogue: it tells the player that every level is won
// and what the wallet holds; its button leads back to the menu (through BackToMenu).
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class EndScreen : public bf::Component {
 public:
  bf::Handle<bf::Text> levelsText;  // "All 30 levels won"
  bf::Handle<bf::Text> coinsText;   // the wallet

  void Start() override;
};
