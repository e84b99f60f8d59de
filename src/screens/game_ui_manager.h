#pragma once
// The controller of the battle screen. For now it holds what the wallet needs: the label that
// shows the coins earned in this battle. The rest of the battle screen (placement, battle and
// end panels, their buttons) arrives with the screens.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class GameUIManager : public bf::Component {
 public:
  // Keep-first.
  static inline bf::Handle<GameUIManager> Instance;
  bf::Handle<bf::Text> currentCoinsText;

  void Awake() override;
  void Start() override;

  // Shows the coins earned in this battle.
  void UpdateCoins(int totalCoins);
};
